#include "tests/support/MessageBoxWatcher.h"

#include <algorithm>
#include <utility>

namespace {

// Texts are read with a time limit, so the watcher never waits on a thread that does not pump.
std::string TextOf(HWND hwnd) {
    char text[4096] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                             SMTO_NORMAL, 2000, &result))
        return std::string();
    return text;
}

struct Search {
    DWORD pid;
    const std::vector<HWND>* skip;
    const std::string* onlyCaption;
    HWND found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (pid != s->pid || strcmp(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
    if (std::find(s->skip->begin(), s->skip->end(), hwnd) != s->skip->end()) return TRUE;
    // A message box has a static text and no edit or tree: tell it from other dialogs.
    if (FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr) || FindWindowExA(hwnd, nullptr, "Edit", nullptr))
        return TRUE;
    if (!s->onlyCaption->empty() && TextOf(hwnd) != *s->onlyCaption) return TRUE;
    s->found = hwnd;
    return FALSE;
}

BOOL CALLBACK LongestStatic(HWND hwnd, LPARAM lp) {
    auto* best = reinterpret_cast<std::string*>(lp);
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (_stricmp(cls, "Static") != 0) return TRUE;
    const std::string text = TextOf(hwnd);
    if (text.size() > best->size()) *best = text;
    return TRUE;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(int nAnswer, std::string onlyCaption)
    : m_nAnswer(nAnswer), m_onlyCaption(std::move(onlyCaption)) {
    // The first window call of a process loads Wine's display driver; done here, on the
    // thread that will show the boxes, it cannot race the watcher's first call.
    DestroyWindow(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    m_thread = std::thread([this] { Run(); });
}

MessageBoxWatcher::~MessageBoxWatcher() {
    m_bStop = true;
    m_thread.join();
}

std::vector<MessageBoxWatcher::Box> MessageBoxWatcher::Boxes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes;
}

bool MessageBoxWatcher::AnswerOne() {
    Search s{GetCurrentProcessId(), &m_answered, &m_onlyCaption, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
    if (!s.found) return false;
    Box box;
    box.caption = TextOf(s.found);
    EnumChildWindows(s.found, LongestStatic, reinterpret_cast<LPARAM>(&box.text));
    box.owner = GetWindow(s.found, GW_OWNER);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_boxes.push_back(box);
        m_answered.push_back(s.found);
    }
    PostMessageA(s.found, WM_COMMAND, MAKEWPARAM(m_nAnswer, BN_CLICKED), 0);
    return true;
}

void MessageBoxWatcher::Run() {
    while (!m_bStop) {
        if (!AnswerOne()) Sleep(10);
    }
}
