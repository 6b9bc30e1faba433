#pragma once
// Works a menu that another thread's modal menu loop shows (TrackPopupMenu, or a menu of a
// window's bar) from a thread of its own: waits for that thread's menu window (class
// "#32768"), reads its entries through the menu's handle (MN_GETHMENU) while it is open, then
// chooses one with the keys a person presses (Down to it, Right into a submenu, Enter),
// posted to the menu, or closes it with Escape. Made before the call that runs the loop, and
// finished after that call returned, so that a menu never shown does not hang the test.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class PopupMenuDriver {
public:
    struct Entry {
        UINT nId = 0;  // 0 for a separator and for a submenu's entry
        std::wstring text;
        bool bSeparator = false;
        bool bGrayed = false;
        bool bChecked = false;
        std::vector<Entry> sub;  // a submenu's entries
    };
    struct Seen {
        bool bShown = false;
        RECT rc = {};  // the menu's window on the screen
        std::vector<Entry> entries;
        // What went wrong choosing: the entry missing, or the menu still open after the keys
        // (then Escape closed it); empty otherwise.
        std::string error;
    };

    // nChoose: the command chosen, in the menu or a submenu; 0 closes the menu with Escape.
    // dwThread: the thread whose loop shows the menu. dwWaitMs: how long a menu may take to show.
    explicit PopupMenuDriver(UINT nChoose = 0, DWORD dwThread = ::GetCurrentThreadId(), DWORD dwWaitMs = 10000);
    ~PopupMenuDriver();
    PopupMenuDriver(const PopupMenuDriver&) = delete;
    PopupMenuDriver& operator=(const PopupMenuDriver&) = delete;

    // Whether the driver is through: the menu worked and closed, or none showed in time.
    bool Done() const { return m_bDone; }
    // Joins the driver's thread; what it saw.
    Seen Finish();

    // The entry of the command, in the entries or their submenus; null when there is none.
    static const Entry* Find(const std::vector<Entry>& entries, UINT nId);
    // The entry showing the text, at the top level; null when there is none.
    static const Entry* FindText(const std::vector<Entry>& entries, const std::wstring& text);

private:
    void Run();

    UINT m_nChoose;
    DWORD m_dwThread;
    DWORD m_dwWaitMs;
    Seen m_seen;
    std::atomic<bool> m_bDone{false};
    std::thread m_thread;
};
