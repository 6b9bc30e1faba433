#pragma once
// A viewer control on a real window: a visible top-level host that records the WM_NOTIFY
// messages it gets, the control as its child, and helpers that read what the control shows
// (pixels of its window DC, its rows, its scroll bars, the clipboard).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "viewer/CBFViewCtrl.h"

class ViewerHost {
public:
    struct Notice {
        HWND hwndFrom;
        UINT_PTR idFrom;
        UINT code;
        WPARAM wParam;
    };

    ViewerHost();
    ~ViewerHost();
    ViewerHost(const ViewerHost&) = delete;
    ViewerHost& operator=(const ViewerHost&) = delete;

    HWND Handle() const { return m_hWnd; }
    std::vector<Notice> m_notices;
    // The ends of finds and go-tos, as told; the host answers m_bTellsUser to them, so that
    // by default the control shows no box of its own.
    std::vector<NMBFVSEARCH> m_searches;
    bool m_bTellsUser = true;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd;
};

class ViewerTest : public ::testing::Test {
protected:
    static constexpr UINT kCtrlId = 2015;
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override;

    // Writes the bytes to a new file of the test's folder and opens it in the control.
    BOOL OpenBytes(const std::string& bytes, short nType = 0, const char* pszName = "f.dat");
    std::string Path(const char* pszName = "f.dat") const { return m_dir.File(pszName); }

    // Repaints the control now and reads one pixel of its client area.
    COLORREF Pixel(int x, int y);
    // A pixel of the bottom right corner, below and beside any text.
    COLORREF BackgroundPixel();
    // Repaints and tells whether any pixel of the screen row nRow (from the top) has the colour.
    bool RowHasColour(int nRow, COLORREF cr);
    std::string RowText(UINT nRow) const;
    std::string TopRowText() const;
    SCROLLINFO Scroll(int nBar) const;
    // Runs the control's posted messages (the wheel's WM_VSCROLL among them).
    void PumpMessages();
    // Runs the posted messages, then counts the pixels of the control's client area that the
    // screen shows in another colour than cr, with no repaint asked for: what is really there.
    int ScreenPixelsOtherThan(COLORREF cr);
    // The same without running any message first: what the screen shows right now.
    int PixelsNowOtherThan(COLORREF cr);
    // Whether the control's window carries the scroll bar (SB_HORZ or SB_VERT) now.
    bool BarShown(int nBar) const;

    testpaths::TempDir m_dir;
    ViewerHost m_host;
    CBFViewCtrl m_ctrl;
};

// What the clipboard holds in a format; the bool says whether the format was there at all.
std::pair<bool, std::string> ClipboardText();
std::pair<bool, std::wstring> ClipboardUnicodeText();
// Replaces the clipboard's content with a text of ours.
void PutClipboardText(const std::string& text);

// The clipboard is one for the whole session, and the tests of several processes run at
// once: a test that reads or writes it holds this lock throughout.
class ClipboardTestLock {
public:
    ClipboardTestLock();
    ~ClipboardTestLock();
    ClipboardTestLock(const ClipboardTestLock&) = delete;
    ClipboardTestLock& operator=(const ClipboardTestLock&) = delete;

private:
    HANDLE m_hMutex;
};

// Holds keys down for this thread's GetKeyState while it lives.
class HeldKeys {
public:
    explicit HeldKeys(const std::vector<BYTE>& keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE m_saved[256];
};
