#include "tests/support/PopupMenuDriver.h"

#include "uidriver/WindowWait.h"

namespace {

constexpr DWORD kCloseMs = 3000;

std::vector<HWND> MenuWindows(DWORD dwThread) {
    return WindowWait::ThreadWindows(
        dwThread, [](HWND h) { return ::IsWindowVisible(h) && WindowWait::ClassOf(h) == "#32768"; });
}

HMENU MenuOf(HWND hWnd) {
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(hWnd, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &result)) return nullptr;
    return reinterpret_cast<HMENU>(result);
}

std::vector<PopupMenuDriver::Entry> Read(HMENU hMenu) {
    std::vector<PopupMenuDriver::Entry> entries;
    const int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        PopupMenuDriver::Entry e;
        const UINT nState = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        e.bSeparator = (nState & MF_SEPARATOR) != 0;
        e.bGrayed = (nState & MF_GRAYED) != 0;
        e.bChecked = (nState & MF_CHECKED) != 0;
        wchar_t sz[256] = {};
        ::GetMenuStringW(hMenu, static_cast<UINT>(i), sz, 256, MF_BYPOSITION);
        e.text = sz;
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            e.sub = Read(hSub);
        else if (!e.bSeparator)
            e.nId = ::GetMenuItemID(hMenu, i);
        entries.push_back(e);
    }
    return entries;
}

int Hilited(HMENU hMenu) {
    const int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i)
        if (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) return i;
    return -1;
}

// The arrow presses from the entry lit (-1: none) to the entry nTo: the menu skips separators.
void PostStepsTo(HWND hWnd, const std::vector<PopupMenuDriver::Entry>& entries, int nFrom, int nTo) {
    const bool bDown = nTo > nFrom;
    for (int i = nFrom; i != nTo;) {
        i += bDown ? 1 : -1;
        if (!entries[static_cast<size_t>(i)].bSeparator) ::PostMessageW(hWnd, WM_KEYDOWN, bDown ? VK_DOWN : VK_UP, 0);
    }
}

}  // namespace

PopupMenuDriver::PopupMenuDriver(UINT nChoose, DWORD dwThread, DWORD dwWaitMs)
    : m_nChoose(nChoose), m_dwThread(dwThread), m_dwWaitMs(dwWaitMs) {
    m_thread = std::thread([this] {
        Run();
        m_bDone = true;
    });
}

PopupMenuDriver::~PopupMenuDriver() {
    if (m_thread.joinable()) m_thread.join();
}

PopupMenuDriver::Seen PopupMenuDriver::Finish() {
    if (m_thread.joinable()) m_thread.join();
    return m_seen;
}

void PopupMenuDriver::Run() {
    HWND hWnd = nullptr;
    WindowWait::Until([&] {
        const std::vector<HWND> menus = MenuWindows(m_dwThread);
        hWnd = menus.empty() ? nullptr : menus.front();
        return hWnd != nullptr;
    }, m_dwWaitMs);
    if (!hWnd) return;
    const HMENU hMenu = MenuOf(hWnd);
    m_seen.bShown = true;
    ::GetWindowRect(hWnd, &m_seen.rc);
    if (hMenu) m_seen.entries = Read(hMenu);

    bool bChosen = false;
    if (m_nChoose != 0 && hMenu) {
        for (size_t i = 0; i < m_seen.entries.size() && !bChosen; ++i) {
            const Entry& e = m_seen.entries[i];
            if (e.nId == m_nChoose) {
                PostStepsTo(hWnd, m_seen.entries, Hilited(hMenu), static_cast<int>(i));
                ::PostMessageW(hWnd, WM_KEYDOWN, VK_RETURN, 0);
                bChosen = true;
            }
            for (size_t j = 0; j < e.sub.size() && !bChosen; ++j) {
                if (e.sub[j].nId != m_nChoose) continue;
                PostStepsTo(hWnd, m_seen.entries, Hilited(hMenu), static_cast<int>(i));
                ::PostMessageW(hWnd, WM_KEYDOWN, VK_RIGHT, 0);
                // The submenu's window: the one that shows another menu.
                const HMENU hSub = ::GetSubMenu(hMenu, static_cast<int>(i));
                HWND hSubWnd = nullptr;
                WindowWait::Until([&] {
                    for (HWND h : MenuWindows(m_dwThread))
                        if (MenuOf(h) == hSub) hSubWnd = h;
                    return hSubWnd != nullptr;
                }, kCloseMs);
                if (!hSubWnd) {
                    m_seen.error = "the submenu did not open";
                    break;
                }
                PostStepsTo(hSubWnd, e.sub, Hilited(hSub), static_cast<int>(j));
                ::PostMessageW(hSubWnd, WM_KEYDOWN, VK_RETURN, 0);
                bChosen = true;
            }
        }
        if (!bChosen && m_seen.error.empty()) m_seen.error = "no entry of that command";
    }
    if (!bChosen) ::PostMessageW(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    if (WindowWait::Until([&] { return MenuWindows(m_dwThread).empty(); }, kCloseMs)) return;
    if (m_seen.error.empty()) m_seen.error = "the menu stayed open";
    WindowWait::Until([&] {
        const std::vector<HWND> menus = MenuWindows(m_dwThread);
        if (!menus.empty()) ::PostMessageW(menus.front(), WM_KEYDOWN, VK_ESCAPE, 0);
        return menus.empty();
    }, kCloseMs, 200);
}

const PopupMenuDriver::Entry* PopupMenuDriver::Find(const std::vector<Entry>& entries, UINT nId) {
    for (const Entry& e : entries) {
        if (e.nId == nId && !e.bSeparator) return &e;
        if (const Entry* p = Find(e.sub, nId)) return p;
    }
    return nullptr;
}

const PopupMenuDriver::Entry* PopupMenuDriver::FindText(const std::vector<Entry>& entries, const std::wstring& text) {
    for (const Entry& e : entries)
        if (e.text == text) return &e;
    return nullptr;
}
