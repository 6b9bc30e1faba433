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

struct Parts {
    std::vector<std::pair<LONG, int>> buttons;  // left edge, id
    bool icon = false;
};

BOOL CALLBACK ShownParts(HWND hwnd, LPARAM lp) {
    auto* parts = reinterpret_cast<Parts*>(lp);
    if (!IsWindowVisible(hwnd)) return TRUE;
    const std::string cls = WindowWait::ClassOf(hwnd);
    if (_stricmp(cls.c_str(), "Button") == 0) {
        RECT rc = {};
        GetWindowRect(hwnd, &rc);
        parts->buttons.emplace_back(rc.left, GetDlgCtrlID(hwnd));
    } else if (_stricmp(cls.c_str(), "Static") == 0 && (GetWindowLongA(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        // The icon's place is there in every box; an icon only when one is set in it.
        DWORD_PTR hIcon = 0;
        SendMessageTimeoutA(hwnd, STM_GETICON, 0, 0, SMTO_NORMAL, 2000, &hIcon);
        parts->icon = parts->icon || hIcon != 0;
    }
    return TRUE;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(int nAnswer, std::string onlyCaption)
    : MessageBoxWatcher([nAnswer](const Box&) { return nAnswer; }, std::move(onlyCaption)) {}

MessageBoxWatcher::MessageBoxWatcher(Answer answer, std::string onlyCaption)
    : m_answer(std::move(answer)), m_onlyCaption(std::move(onlyCaption)) {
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
    Parts parts;
    EnumChildWindows(hBox, ShownParts, reinterpret_cast<LPARAM>(&parts));
    std::sort(parts.buttons.begin(), parts.buttons.end());
    for (const auto& button : parts.buttons) box.buttons.push_back(button.second);
    box.icon = parts.icon;
    const int nAnswer = m_answer(box);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_boxes.push_back(box);
        m_answered.push_back(hBox);
    }
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nAnswer, BN_CLICKED), 0);
    return true;
}

void MessageBoxWatcher::Run() {
    // Until told to stop: every box that shows meanwhile is answered.
    WindowWait::Until([this] {
        if (!m_bStop) AnswerOne();
        return m_bStop.load();
    }, INFINITE);
}
