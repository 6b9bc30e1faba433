// The viewer program's frame on real windows: File > Open... shows the file chosen, Reload
// (the menu command, and F5 typed) shows what the file holds now, at the same top row while
// the file still reaches it; the View menu shows the control's state and its commands reach
// the control.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/FileDialogDriver.h"
#include "tests/support/PopupMenuDriver.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UnixSide.h"
#include "uidriver/WindowWait.h"
#include "viewer/modes/CViewMode.h"
#include "viewerapp/CViewerFrame.h"

namespace {

// "line 1000\r\n", ...: 11 bytes a line; "LONGER LINE 10000\r\n", ...: 19.
std::string Lines(const char* pszWord, int nFirst, int nCount) {
    std::string text;
    for (int i = 0; i < nCount; ++i) text += pszWord + std::string(" ") + std::to_string(nFirst + i) + "\r\n";
    return text;
}

// Over the bytes in place: a file the viewer maps cannot be created anew, only written.
bool Overwrite(const std::string& path, const std::string& bytes) {
    const HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD dwDone = 0;
    const BOOL bOk = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &dwDone, nullptr);
    ::CloseHandle(h);
    return bOk && dwDone == bytes.size();
}

std::wstring Title(HWND hWnd) {
    wchar_t sz[256] = {};
    ::GetWindowTextW(hWnd, sz, 256);
    return sz;
}

class ViewerFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowWait::PrepareDrivenThread();
        ASSERT_TRUE(m_frame.CreateFrame(500, 300));
    }
    void TearDown() override {
        if (m_frame.IsWindow()) m_frame.DestroyWindow();
        MSG msg;  // the frame's quit message is this test's, not the next one's
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    // The viewer program's own loop: the frame's keys first, then the wide dispatch.
    void Pump() {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (m_frame.TranslateFrameKeys(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    void Command(UINT nId) { ::SendMessageW(m_frame.m_hWnd, WM_COMMAND, nId, 0); }
    LONGLONG TopOffset() const { return m_frame.m_view.GetTopOffset(); }
    std::string TopRowText() const {
        const CViewMode* pMode = m_frame.m_view.m_pMode;
        if (!pMode) return std::string();
        const LINEINFO& r = pMode->Row(pMode->TopLine());
        return r.pStart ? std::string(reinterpret_cast<const char*>(r.pStart), r.nLength) : std::string();
    }

    testpaths::TempDir m_dir;
    CViewerFrame m_frame;
};

}  // namespace

TEST_F(ViewerFrameTest, ReloadShowsWhatTheFileHoldsNowFromTheSameTopRow) {
    const std::string path = m_dir.File("lines.txt");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, Lines("line", 1000, 3000)));
    ASSERT_TRUE(m_frame.ShowFile(path));
    ASSERT_TRUE(m_frame.m_view.StartGoTo("0x4000"));
    ASSERT_EQ(TopOffset(), 16379);  // line 2489's start

    // Changed and grown behind the viewer's back, its lines longer: the row that now holds
    // the top byte comes to the top (16379 lies in the line of 19 bytes at 16378).
    ASSERT_TRUE(Overwrite(path, Lines("LONGER LINE", 10000, 4000)));
    Command(CViewerFrame::ID_RELOAD);
    EXPECT_EQ(TopOffset(), 16378);
    EXPECT_EQ(TopRowText(), "LONGER LINE 10862");
    EXPECT_TRUE(Title(m_frame.m_hWnd) == L"lines.txt - vortview");

    // Reloaded once more: the same row.
    Command(CViewerFrame::ID_RELOAD);
    EXPECT_EQ(TopOffset(), 16378);
    EXPECT_EQ(TopRowText(), "LONGER LINE 10862");

    // Cut so that the top row's first byte is gone: the top of the file.
    ASSERT_TRUE(unixside::CutFile(path, 16378));
    Command(CViewerFrame::ID_RELOAD);
    EXPECT_EQ(TopOffset(), 0);
    EXPECT_EQ(TopRowText(), "LONGER LINE 10000");
}

TEST_F(ViewerFrameTest, OpenShowsTheFileChosenWhichReloadThenOpens) {
    const std::string first = m_dir.File("first.txt"), second = m_dir.File("second.txt");
    ASSERT_TRUE(testpaths::WriteFileBytes(first, "first file\r\n"));
    ASSERT_TRUE(testpaths::WriteFileBytes(second, "second file\r\n"));
    ASSERT_TRUE(m_frame.ShowFile(first));

    {
        FileDialogDriver driver(FileDialogDriver::Action::Save, second);
        Command(CViewerFrame::ID_OPEN);  // the dialog runs to its end in here
        ASSERT_EQ(driver.Finish(), "");
    }
    EXPECT_EQ(TopRowText(), "second file");
    EXPECT_TRUE(Title(m_frame.m_hWnd) == L"second.txt - vortview");

    {
        FileDialogDriver driver(FileDialogDriver::Action::Cancel);
        Command(CViewerFrame::ID_OPEN);
        ASSERT_EQ(driver.Finish(), "");
    }
    EXPECT_EQ(TopRowText(), "second file") << "Cancel changes nothing";

    ASSERT_TRUE(Overwrite(second, "SECOND FILE\r\n"));
    Command(CViewerFrame::ID_RELOAD);
    EXPECT_EQ(TopRowText(), "SECOND FILE") << "Reload opens what Open chose";

    // A file that is gone: the window says so, and shows it again once it is back.
    ASSERT_TRUE(m_frame.ShowFile(m_dir.File("gone.txt")) == FALSE);
    EXPECT_TRUE(Title(m_frame.m_hWnd) == L"gone.txt (cannot be shown) - vortview");
    ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("gone.txt"), "back again\r\n"));
    Command(CViewerFrame::ID_RELOAD);
    EXPECT_EQ(TopRowText(), "back again");
    EXPECT_TRUE(Title(m_frame.m_hWnd) == L"gone.txt - vortview");
}

// Runs alone (tests/CMakeLists.txt): the keyboard focus and the active window are one for the
// whole display, and a menu bar's loop ends when another process's window takes them.
class ViewerFrameKeys : public ViewerFrameTest {};

// The bar's View menu, opened as Alt+V opens it: its entries show the control's state at the
// moment it opens, and the entry chosen reaches the control.
TEST_F(ViewerFrameKeys, TheViewMenuShowsTheControlsStateAndItsCommandsReachTheControl) {
    const std::string path = m_dir.File("view.txt");
    const std::string text = Lines("line", 1000, 20);
    ASSERT_TRUE(testpaths::WriteFileBytes(path, text));
    ASSERT_TRUE(m_frame.ShowFile(path));
    m_frame.m_view.SetWordWrap(FALSE);
    auto open = [&](UINT nChoose) {
        PopupMenuDriver driver(nChoose);
        ::SendMessageW(m_frame.m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'v');
        const PopupMenuDriver::Seen seen = driver.Finish();
        Pump();  // the bar's command comes posted
        return seen;
    };
    auto flags = [](const PopupMenuDriver::Seen& seen, UINT nId) {
        const PopupMenuDriver::Entry* p = PopupMenuDriver::Find(seen.entries, nId);
        return !p ? "missing" : p->bGrayed ? "greyed" : p->bChecked ? "checked" : "enabled";
    };

    PopupMenuDriver::Seen seen = open(ID_VIEW_SELECT_ALL);
    ASSERT_TRUE(seen.bShown);
    EXPECT_EQ(seen.error, "");
    EXPECT_STREQ(flags(seen, ID_VIEW_COPY), "greyed") << "nothing selected yet";
    EXPECT_STREQ(flags(seen, ID_VIEW_WORD_WRAP), "enabled");
    LONGLONG nFirst = -1, nCount = -1;
    ASSERT_TRUE(m_frame.m_view.m_pMode->GetSelectedRange(&nFirst, &nCount));
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(nCount, static_cast<LONGLONG>(text.size()));

    m_frame.m_view.SetWordWrap(TRUE);
    seen = open(ID_VIEW_ENCODING_UTF16LE);
    EXPECT_EQ(seen.error, "");
    EXPECT_STREQ(flags(seen, ID_VIEW_COPY), "enabled");
    EXPECT_STREQ(flags(seen, ID_VIEW_WORD_WRAP), "checked");
    EXPECT_STREQ(flags(seen, ID_VIEW_ENCODING_AUTOMATIC), "checked");
    EXPECT_EQ(m_frame.m_view.GetEncoding(), DISPLAY_UNICODE);
    seen = open(ID_VIEW_ENCODING_AUTOMATIC);
    EXPECT_STREQ(flags(seen, ID_VIEW_ENCODING_UTF16LE), "checked");
    EXPECT_EQ(m_frame.m_view.GetEncoding(), 0);
}


TEST_F(ViewerFrameKeys, F5TypedReloadsThroughTheProgramsLoop) {
    const std::string path = m_dir.File("keys.txt");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, Lines("line", 1000, 3000)));
    ASSERT_TRUE(m_frame.ShowFile(path));
    ASSERT_TRUE(m_frame.m_view.StartGoTo("0x4000"));
    ASSERT_TRUE(Overwrite(path, Lines("LONGER LINE", 10000, 3000)));
    ::SetForegroundWindow(m_frame.m_hWnd);
    m_frame.m_view.SetFocus();
    Pump();
    ASSERT_EQ(::GetFocus(), m_frame.m_view.m_hWnd);

    INPUT in[2] = {};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = VK_F5;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(::SendInput(2, in, sizeof(INPUT)), 2u);
    EXPECT_TRUE(WindowWait::Until([&] {
        Pump();
        return TopOffset() == 16378;
    }, 5000)) << "the row that holds the top byte now: " << TopOffset();
    EXPECT_EQ(TopRowText(), "LONGER LINE 10862");
}
