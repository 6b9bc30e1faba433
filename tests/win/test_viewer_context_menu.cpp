// The viewer control's context menu on real windows: opened by the mouse (WM_RBUTTONUP, or
// WM_CONTEXTMENU with a point) where the point is, and from the keyboard (WM_CONTEXTMENU with
// -1, and Shift+F10 and the menu key typed) under the selection's row or at the top left;
// read while open (entries, greying, checks) and worked with keys by PopupMenuDriver; each
// entry's command seen done, also when it comes as WM_COMMAND.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/PopupMenuDriver.h"
#include "tests/support/ViewerFixture.h"
#include "uidriver/WindowWait.h"
#include "viewer/CFindBox.h"
#include "viewer/CGoToBox.h"
#include "viewer/modes/CViewMode.h"

namespace {

using Entry = PopupMenuDriver::Entry;

// "line 10\r\n", "line 11\r\n", ...: 9 bytes each.
std::string Lines(int nCount) {
    std::string text;
    for (int i = 0; i < nCount; ++i) text += "line " + std::to_string(10 + i) + "\r\n";
    return text;
}

class ViewerContextMenu : public ViewerTest {
protected:
    void SetUp() override {
        WindowWait::PrepareDrivenThread();
        ViewerTest::SetUp();
        m_ctrl.SetWordWrap(FALSE);  // whatever the remembered choice is
    }

    POINT ScreenPoint(int x, int y) const {
        POINT pt = {x, y};
        ::ClientToScreen(m_ctrl.m_hWnd, &pt);
        return pt;
    }
    // The menu asked for with the mouse at the client point, worked by the driver.
    PopupMenuDriver::Seen RightClick(int x, int y, UINT nChoose = 0) {
        PopupMenuDriver driver(nChoose);
        ::SendMessageA(m_ctrl.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        return driver.Finish();
    }
    // As the keyboard asks for it.
    PopupMenuDriver::Seen KeyboardMenu(UINT nChoose = 0) {
        PopupMenuDriver driver(nChoose);
        ::SendMessageA(m_ctrl.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_ctrl.m_hWnd), -1);
        return driver.Finish();
    }
    std::pair<LONGLONG, LONGLONG> Selection() const {
        LONGLONG nFirst = -1, nCount = -1;
        if (!m_ctrl.m_pMode || !m_ctrl.m_pMode->GetSelectedRange(&nFirst, &nCount)) return {-1, -1};
        return {nFirst, nCount};
    }
    BOOL Select(LONGLONG nStart, LONGLONG nEnd) {
        return m_ctrl.SetSelection(static_cast<DWORD>(nStart), 0, static_cast<DWORD>(nEnd), 0);
    }
};

std::string Flags(const Entry* p) {
    if (!p) return "missing";
    return std::string(p->bGrayed ? "greyed" : "enabled") + (p->bChecked ? ", checked" : "");
}

}  // namespace

// What the entries show follows the control's state: no file, text, a selection, wrap on and
// an encoding chosen, binary. The menu opens at the point clicked.
TEST_F(ViewerContextMenu, RightClickOpensAtThePointWithTheEntriesTheStateAllows) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        short nEncoding;
        bool bSelect, bWrap;
        const char* copy;
        const char* selectAll;
        const char* wrap;
        const char* automatic;
        const char* utf16;
    } cases[] = {
        {"no file", "", 0, false, false, "greyed", "greyed", "greyed", "greyed, checked", "greyed"},
        {"text", Lines(5), 0, false, false, "greyed", "enabled", "enabled", "enabled, checked", "enabled"},
        {"text selected, wrapped, UTF-16 chosen", Lines(5), DISPLAY_UNICODE, true, true, "enabled", "enabled",
         "enabled, checked", "enabled", "enabled, checked"},
        {"binary", std::string("\x01\x02\x03\x00\xFF\xFE\x10\x11", 8) + std::string(300, '\0'), 0, false, false,
         "greyed", "enabled", "greyed", "enabled, checked", "enabled"},
    };
    int nFile = 0;  // a file shown stays mapped: each case writes one of its own
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(++nFile) + ".dat";
        if (!c.bytes.empty()) ASSERT_TRUE(OpenBytes(c.bytes, 0, name.c_str())) << c.name;  // "no file" comes first
        if (c.nEncoding) ASSERT_TRUE(m_ctrl.SetEncoding(c.nEncoding)) << c.name;
        if (c.bSelect) ASSERT_TRUE(Select(2, 6)) << c.name;
        m_ctrl.SetWordWrap(c.bWrap);

        const PopupMenuDriver::Seen seen = RightClick(30, 40);
        ASSERT_TRUE(seen.bShown) << c.name;
        EXPECT_EQ(seen.error, "") << c.name;
        const POINT pt = ScreenPoint(30, 40);
        EXPECT_EQ(seen.rc.left, pt.x) << c.name;
        EXPECT_EQ(seen.rc.top, pt.y) << c.name;
        EXPECT_EQ(Flags(PopupMenuDriver::Find(seen.entries, ID_VIEW_COPY)), c.copy) << c.name;
        EXPECT_EQ(Flags(PopupMenuDriver::Find(seen.entries, ID_VIEW_SELECT_ALL)), c.selectAll) << c.name;
        EXPECT_EQ(Flags(PopupMenuDriver::Find(seen.entries, ID_VIEW_WORD_WRAP)), c.wrap) << c.name;
        EXPECT_EQ(Flags(PopupMenuDriver::Find(seen.entries, ID_VIEW_ENCODING_AUTOMATIC)), c.automatic) << c.name;
        EXPECT_EQ(Flags(PopupMenuDriver::Find(seen.entries, ID_VIEW_ENCODING_UTF16LE)), c.utf16) << c.name;
        // The other commands are greyed exactly when there is no file.
        for (UINT nId : {ID_VIEW_FIND, ID_VIEW_FIND_NEXT, ID_VIEW_GO_TO, ID_VIEW_ENCODING_ANSI})
            EXPECT_EQ(Flags(PopupMenuDriver::Find(seen.entries, nId)), c.bytes.empty() ? "greyed" : "enabled")
                << c.name << " " << nId;
    }
}

// A right click on the scroll bar is not the view's: no menu of the control's there.
TEST_F(ViewerContextMenu, TheScrollBarGetsNoViewMenu) {
    ASSERT_TRUE(OpenBytes(Lines(200)));
    RECT rcWindow = {};
    ::GetWindowRect(m_ctrl.m_hWnd, &rcWindow);
    const POINT onBar = {rcWindow.right - ::GetSystemMetrics(SM_CXVSCROLL) / 2 - 1, rcWindow.top + 60};
    ASSERT_EQ(::SendMessageA(m_ctrl.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTVSCROLL);
    PopupMenuDriver driver(0, ::GetCurrentThreadId(), 500);
    ::SendMessageA(m_ctrl.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_ctrl.m_hWnd),
                   MAKELPARAM(onBar.x, onBar.y));
    EXPECT_FALSE(driver.Finish().bShown);
    // Inside the client area it is the view's.
    EXPECT_TRUE(RightClick(5, 5).bShown);
}

// From the keyboard: under the row that holds the selection's first byte when that row is on
// screen, else at the top left corner of the client area.
TEST_F(ViewerContextMenu, FromTheKeyboardItOpensUnderTheSelectionsRowOrAtTheTopLeft) {
    ASSERT_TRUE(OpenBytes(Lines(200)));
    const int nMargin = m_ctrl.m_pMode->LeftMargin();
    const int nLine = m_ctrl.LineHeight();
    struct Case {
        const char* name;
        LONGLONG nStart, nEnd;  // nEnd 0: nothing selected
        POINT at;               // client coordinates
    } cases[] = {
        {"nothing selected", 0, 0, {0, 0}},
        {"the third row", 2 * 9 + 3, 5 * 9, {nMargin, 3 * nLine}},
        {"the first row", 0, 4, {nMargin, nLine}},
        {"no bytes, as a click leaves it", 2 * 9 + 3, 2 * 9 + 3, {0, 0}},
        {"a row below the screen", 150 * 9, 150 * 9 + 4, {0, 0}},
    };
    for (const Case& c : cases) {
        if (c.nEnd) ASSERT_TRUE(Select(c.nStart, c.nEnd)) << c.name;  // "nothing selected" comes first
        ASSERT_EQ(m_ctrl.GetTopOffset(), 0) << c.name;
        const PopupMenuDriver::Seen seen = KeyboardMenu();
        ASSERT_TRUE(seen.bShown) << c.name;
        const POINT pt = ScreenPoint(c.at.x, c.at.y);
        EXPECT_EQ(seen.rc.left, pt.x) << c.name;
        EXPECT_EQ(seen.rc.top, pt.y) << c.name;
    }
}

// Each entry chosen with the keys does its command.
TEST_F(ViewerContextMenu, EachEntryRunsItsCommand) {
    ClipboardTestLock lock;
    const std::string text = Lines(30) + "the needle is here\r\n" + Lines(5);
    const LONGLONG nNeedle = static_cast<LONGLONG>(text.find("needle"));
    ASSERT_TRUE(OpenBytes(text, 0, "commands.txt"));

    // Select all: the whole file.
    EXPECT_EQ(RightClick(20, 20, ID_VIEW_SELECT_ALL).error, "");
    EXPECT_EQ(Selection(), std::make_pair(0LL, static_cast<LONGLONG>(text.size())));

    // Copy: the selected bytes.
    PutClipboardText("before");
    ASSERT_TRUE(Select(9, 16));
    EXPECT_EQ(RightClick(20, 20, ID_VIEW_COPY).error, "");
    EXPECT_EQ(ClipboardText(), std::make_pair(true, std::string("line 11")));

    // An encoding, and back to the one detected; the selection stays.
    EXPECT_EQ(RightClick(20, 20, ID_VIEW_ENCODING_UTF16LE).error, "");
    EXPECT_EQ(m_ctrl.GetEncoding(), DISPLAY_UNICODE);
    EXPECT_EQ(m_ctrl.m_nDisplayType, DISPLAY_UNICODE);
    const PopupMenuDriver::Seen seen = RightClick(20, 20, ID_VIEW_ENCODING_AUTOMATIC);
    EXPECT_EQ(seen.error, "");
    EXPECT_EQ(Flags(PopupMenuDriver::Find(seen.entries, ID_VIEW_ENCODING_UTF16LE)), "enabled, checked");
    EXPECT_EQ(m_ctrl.GetEncoding(), 0);
    EXPECT_EQ(m_ctrl.m_nDisplayType, DISPLAY_ASCII);
    EXPECT_EQ(Selection(), std::make_pair(9LL, 7LL));

    // Find next: the last find's text, from the selection on.
    m_ctrl.m_lastFind.strText = L"NEEDLE";
    EXPECT_EQ(RightClick(20, 20, ID_VIEW_FIND_NEXT).error, "");
    ASSERT_TRUE(WindowWait::Until([&] {
        PumpMessages();
        return !m_ctrl.IsSearching();
    }, 10000));
    EXPECT_EQ(Selection(), std::make_pair(nNeedle, 6LL));

    // Find...: the find box.
    const DWORD dwThread = ::GetCurrentThreadId();
    auto findBox = [&] {
        return WindowWait::FindThreadWindow(dwThread, [](HWND w) {
            return WindowWait::IsShownDialog(w) && ::GetDlgItem(w, CFindBox::IDC_FIND_MATCHCASE);
        });
    };
    ASSERT_EQ(findBox(), nullptr);
    EXPECT_EQ(RightClick(20, 20, ID_VIEW_FIND).error, "");
    const HWND hFind = findBox();
    EXPECT_NE(hFind, nullptr);

    // Go to...: the go-to box, modal; cancelled by a second driver. Its items' ids are the
    // find box's too: the find box is told apart by its window.
    bool bGoToShown = false;
    std::thread goTo([&] {
        HWND hBox = nullptr;
        WindowWait::Until([&] {
            hBox = WindowWait::FindThreadWindow(dwThread, [hFind](HWND w) {
                return w != hFind && WindowWait::IsShownDialog(w) && ::GetDlgItem(w, CGoToBox::IDC_GOTO_PLACE);
            });
            return hBox != nullptr;
        }, 10000);
        bGoToShown = hBox != nullptr;
        if (hBox) ::PostMessageW(hBox, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RightClick(20, 20, ID_VIEW_GO_TO).error, "");
    goTo.join();
    EXPECT_TRUE(bGoToShown);
}

// A program's own menu passes the ids on: WM_COMMAND runs them as the context menu does.
TEST_F(ViewerContextMenu, TheCommandsComeAsWmCommandToo) {
    const std::string text = Lines(10);
    ASSERT_TRUE(OpenBytes(text));
    ::SendMessageA(m_ctrl.m_hWnd, WM_COMMAND, ID_VIEW_SELECT_ALL, 0);
    EXPECT_EQ(Selection(), std::make_pair(0LL, static_cast<LONGLONG>(text.size())));
    ::SendMessageA(m_ctrl.m_hWnd, WM_COMMAND, ID_VIEW_ENCODING_UTF8, 0);
    EXPECT_EQ(m_ctrl.GetEncoding(), DISPLAY_UTF8);
    EXPECT_EQ(m_ctrl.m_nDisplayType, DISPLAY_UTF8);
    // An accelerator's command (code 1) is the same command.
    ::SendMessageA(m_ctrl.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_VIEW_ENCODING_AUTOMATIC, 1), 0);
    EXPECT_EQ(m_ctrl.GetEncoding(), 0);
    EXPECT_EQ(m_ctrl.m_nDisplayType, DISPLAY_ASCII);
}

// Typed keys, which need the keyboard focus: run alone (tests/CMakeLists.txt).
class ViewerMenuKeys : public ViewerContextMenu {
protected:
    void SetUp() override {
        ViewerContextMenu::SetUp();
        ::SetForegroundWindow(m_host.Handle());
        m_ctrl.SetFocus();
        PumpMessages();
    }
    // The keys typed (each down, then all up in reverse), and the messages run until the
    // driver is through.
    PopupMenuDriver::Seen Type(std::vector<WORD> keys) {
        PopupMenuDriver driver;
        std::vector<INPUT> in;
        for (WORD vk : keys) {
            INPUT i = {};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            in.push_back(i);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            INPUT i = {};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = *it;
            i.ki.dwFlags = KEYEVENTF_KEYUP;
            in.push_back(i);
        }
        EXPECT_EQ(::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)), in.size());
        WindowWait::Until([&] {
            PumpMessages();
            return driver.Done();
        }, 15000);
        PumpMessages();
        return driver.Finish();
    }
};

TEST_F(ViewerMenuKeys, ShiftF10AndTheMenuKeyOpenItUnderTheSelection) {
    ASSERT_TRUE(OpenBytes(Lines(20)));
    ASSERT_TRUE(Select(9, 12));
    ASSERT_EQ(::GetFocus(), m_ctrl.m_hWnd);
    const POINT pt = ScreenPoint(m_ctrl.m_pMode->LeftMargin(), 2 * m_ctrl.LineHeight());
    for (const auto& keys : {std::vector<WORD>{VK_SHIFT, VK_F10}, std::vector<WORD>{VK_APPS}}) {
        const PopupMenuDriver::Seen seen = Type(keys);
        ASSERT_TRUE(seen.bShown) << keys.back();
        EXPECT_EQ(seen.error, "") << keys.back();
        EXPECT_EQ(seen.rc.left, pt.x) << keys.back();
        EXPECT_EQ(seen.rc.top, pt.y) << keys.back();
        EXPECT_NE(PopupMenuDriver::Find(seen.entries, ID_VIEW_COPY), nullptr);
    }
}
