#include "tests/support/MessageBoxWatcher.h"

#include <algorithm>
#include <utility>

#include "uidriver/WindowWait.h"

namespace {

// Texts are read with a time limit, so the watcher never waits on a thread that does not pump.
std::string TextOf(HWND hwnd) { return WindowWait::TextOf(hwnd, 2000); }

BOOL CALLBACK LongestStatic(HWND hwnd, LPARAM lp) {
    auto* best = reinterpret_cast<std::string*>(lp);
    if (_stricmp(WindowWait::ClassOf(hwnd).c_str(), "Static") != 0) return TRUE;
    const std::string text = TextOf(hwnd);
    if (text.size() > best->size()) *best = text;
    return TRUE;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(int nAnswer, std::string onlyCaption)
    : m_nAnswer(nAnswer), m_onlyCaption(std::move(onlyCaption)) {
    WindowWait::PrepareDrivenThread();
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
    const HWND hBox = WindowWait::FindProcessWindow([this](HWND hwnd) {
        if (!WindowWait::IsShownDialog(hwnd)) return false;
        if (std::find(m_answered.begin(), m_answered.end(), hwnd) != m_answered.end()) return false;
        // A message box has a static text and no edit or tree: tell it from other dialogs.
        if (FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr) || FindWindowExA(hwnd, nullptr, "Edit", nullptr))
            return false;
        return m_onlyCaption.empty() || TextOf(hwnd) == m_onlyCaption;
    });
    if (!hBox) return false;
    Box box;
    box.caption = TextOf(hBox);
    EnumChildWindows(hBox, LongestStatic, reinterpret_cast<LPARAM>(&box.text));
    box.owner = GetWindow(hBox, GW_OWNER);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_boxes.push_back(box);
        m_answered.push_back(hBox);
    }
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(m_nAnswer, BN_CLICKED), 0);
    return true;
}

void MessageBoxWatcher::Run() {
    // Until told to stop: every box that shows meanwhile is answered.
    WindowWait::Until([this] {
        if (!m_bStop) AnswerOne();
        return m_bStop.load();
    }, INFINITE);
}
