#include "tests/support/CaptionedBoxAnswerer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kTimeoutMs = 2000;

std::string TextOf(HWND hWnd) {
    char text[4096] = {};
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                               SMTO_NORMAL, kTimeoutMs, &result))
        return std::string();
    return text;
}

struct Search {
    const std::string* caption;
    const std::vector<HWND>* done;
    HWND found;
};

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam) {
    auto* s = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (pid != ::GetCurrentProcessId() || std::strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hWnd))
        return TRUE;
    if (std::find(s->done->begin(), s->done->end(), hWnd) != s->done->end()) return TRUE;
    if (TextOf(hWnd) != *s->caption) return TRUE;
    s->found = hWnd;
    return FALSE;
}

BOOL CALLBACK LongestStatic(HWND hWnd, LPARAM lParam) {
    auto* best = reinterpret_cast<std::string*>(lParam);
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (_stricmp(cls, "Static") != 0) return TRUE;
    const std::string text = TextOf(hWnd);
    if (text.size() > best->size()) *best = text;
    return TRUE;
}

}  // namespace

CaptionedBoxAnswerer::CaptionedBoxAnswerer(std::string caption, int nAnswer)
    : m_caption(std::move(caption)), m_nAnswer(nAnswer) {
    // A thread's first window call loads Wine's display driver: done here first, it cannot
    // race the answerer's first call.
    ::DestroyWindow(::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    m_thread = std::thread([this] { Run(); });
}

CaptionedBoxAnswerer::~CaptionedBoxAnswerer() {
    m_bStop = true;
    m_thread.join();
}

std::vector<std::string> CaptionedBoxAnswerer::Texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
}

void CaptionedBoxAnswerer::Run() {
    std::vector<HWND> done;
    while (!m_bStop) {
        Search s{&m_caption, &done, nullptr};
        ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
        if (!s.found) {
            ::Sleep(10);
            continue;
        }
        std::string text;
        ::EnumChildWindows(s.found, LongestStatic, reinterpret_cast<LPARAM>(&text));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_texts.push_back(text);
        }
        done.push_back(s.found);
        ::PostMessageA(s.found, WM_COMMAND, MAKEWPARAM(m_nAnswer, BN_CLICKED), 0);
    }
}
