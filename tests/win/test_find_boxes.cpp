// The viewer control's find box, go-to box and progress box on real windows: what they show,
// what they hand to the control, where they stand, and that they go without a trace.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/CDialogKeyRouter.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/ResourceCounts.h"
#include "tests/support/SparseFile.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/ViewerFixture.h"
#include "uidriver/WindowWait.h"
#include "viewer/CFindBox.h"
#include "viewer/CGoToBox.h"
#include "viewer/CSearchProgressBox.h"
#include "viewer/modes/CViewMode.h"

namespace {

std::wstring WideText(HWND hWnd) {
    std::wstring s(static_cast<size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
    s.resize(static_cast<size_t>(::GetWindowTextW(hWnd, &s[0], static_cast<int>(s.size()))));
    return s;
}

bool Checked(HWND hDlg, int nId) { return ::IsDlgButtonChecked(hDlg, nId) == BST_CHECKED; }

void ExpectSameQuery(const FindQuery& got, const FindQuery& want, const char* what) {
    EXPECT_TRUE(got.strText == want.strText) << what << ": text";
    EXPECT_EQ(got.bMatchCase, want.bMatchCase) << what << ": match case";
    EXPECT_EQ(got.bForward, want.bForward) << what << ": direction";
    EXPECT_EQ(got.bHex, want.bHex) << what << ": hex";
}

DWORD Selection(HWND hEdit) {
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    return MAKELONG(dwStart, dwEnd);
}

class FindBoxTest : public ViewerTest {
protected:
    // A key as a person's keyboard sends it, through this thread's plain loop.
    void Press(HWND hWnd, WPARAM vk) {
        ::PostMessageA(hWnd, WM_KEYDOWN, vk, 1);
        PumpMessages();
    }
    POINT ControlMiddle() const {
        RECT rc = {};
        ::GetClientRect(m_ctrl.m_hWnd, &rc);
        ::MapWindowPoints(m_ctrl.m_hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
};

const std::string kBinaryBytes("\x00\x01\xDE\xAD\xBE\xEF\x02\x03\x04\x05\x06\x07\x08\x09", 14);

}  // namespace

TEST_F(FindBoxTest, ShowsTheLastQueryAndFindNextStoresWhatTheBoxHolds) {
    MessageBoxWatcher watcher;  // a search that finds nothing says so
    struct Case {
        const char* name;
        std::string bytes;
        short nType;
        FindQuery shown;  // the control's last query when the box opens
        FindQuery typed;  // what the person then sets in the box
        bool bHexStored;  // hex bytes only where the file is shown as bytes
    } cases[] = {
        {"ASCII", "hello caf\xE9\r\n", DISPLAY_ASCII, {L"caf\u00E9", true, true, false},
         {L"\u0416\u0443\u043A \u65E5\u672C", false, false, true}, false},
        {"binary", kBinaryBytes, DISPLAY_BINARY, {L"DE AD", false, false, true}, {L"be ef", true, true, true}, true},
        {"UTF-16 after a hex query", testtext::Utf16Bytes(u"\u0416\u0443\u043A\r\n"), DISPLAY_UNICODE,
         {L"DE AD", false, true, true}, {L"\u0416", true, true, true}, false},
    };
    int nFile = 0;
    for (const Case& c : cases) {
        // A file of its own each: the one shown is mapped and cannot be written over.
        const std::string file = "f" + std::to_string(nFile++) + ".dat";
        ASSERT_TRUE(OpenBytes(c.bytes, c.nType, file.c_str())) << c.name;
        m_ctrl.m_lastFind = c.shown;
        CFindBox box(&m_ctrl);
        ASSERT_TRUE(box.Open()) << c.name;
        const HWND h = box.m_hWnd;
        EXPECT_TRUE(WideText(::GetDlgItem(h, CFindBox::IDC_FIND_TEXT)) == c.shown.strText) << c.name;
        EXPECT_EQ(Checked(h, CFindBox::IDC_FIND_MATCHCASE), c.shown.bMatchCase) << c.name;
        EXPECT_EQ(Checked(h, CFindBox::IDC_FIND_DOWN), c.shown.bForward) << c.name;
        EXPECT_EQ(Checked(h, CFindBox::IDC_FIND_UP), !c.shown.bForward) << c.name;
        EXPECT_EQ(Checked(h, CFindBox::IDC_FIND_HEX), c.shown.bHex) << c.name;
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CFindBox::IDC_FIND_HEX)) != FALSE, c.nType == DISPLAY_BINARY)
            << c.name;

        ::SetDlgItemTextW(h, CFindBox::IDC_FIND_TEXT, c.typed.strText.c_str());
        ::CheckDlgButton(h, CFindBox::IDC_FIND_MATCHCASE, c.typed.bMatchCase ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(h, CFindBox::IDC_FIND_HEX, c.typed.bHex ? BST_CHECKED : BST_UNCHECKED);
        ::CheckRadioButton(h, CFindBox::IDC_FIND_UP, CFindBox::IDC_FIND_DOWN,
                           c.typed.bForward ? CFindBox::IDC_FIND_DOWN : CFindBox::IDC_FIND_UP);
        m_ctrl.m_lastFind = FindQuery{L"stale", false, true, false};
        Press(::GetDlgItem(h, CFindBox::IDC_FIND_TEXT), VK_RETURN);  // Enter: Find Next
        FindQuery want = c.typed;
        want.bHex = c.bHexStored;
        ExpectSameQuery(m_ctrl.m_lastFind, want, c.name);
        EXPECT_TRUE(::IsWindow(h)) << c.name << ": Find Next leaves the box open";
        m_ctrl.StopSearch();
    }
}

TEST_F(FindBoxTest, HexBytesFollowTheFileShownWhenTheBoxIsComeBackTo) {
    ASSERT_TRUE(OpenBytes("plain text\r\n", DISPLAY_ASCII, "a.txt"));
    CFindBox box(&m_ctrl);
    ASSERT_TRUE(box.Open());
    const HWND hHex = ::GetDlgItem(box.m_hWnd, CFindBox::IDC_FIND_HEX);
    EXPECT_FALSE(::IsWindowEnabled(hHex));
    ASSERT_TRUE(OpenBytes(kBinaryBytes, DISPLAY_BINARY, "b.bin"));
    box.SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_TRUE(::IsWindowEnabled(hHex));
    ASSERT_TRUE(OpenBytes("more text\r\n", DISPLAY_ASCII, "c.txt"));
    box.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(::IsWindowEnabled(hHex));
}

TEST_F(FindBoxTest, StandsAtTheTopRightOfTheControlOwnedByItsWindow) {
    ASSERT_TRUE(OpenBytes("some text\r\n"));
    m_ctrl.m_lastFind.strText = L"first";
    CFindBox box(&m_ctrl);
    ASSERT_TRUE(box.Open());
    const HWND h = box.m_hWnd;
    EXPECT_EQ(::GetWindow(h, GW_OWNER), m_host.Handle());
    EXPECT_TRUE(::IsWindowVisible(h));
    EXPECT_EQ(WindowWait::TextOf(h), "Find");
    const struct {
        int nId;
        const char* text;
    } texts[] = {{CFindBox::IDC_FIND_MATCHCASE, "Match case"}, {CFindBox::IDC_FIND_HEX, "Hex bytes"},
                 {CFindBox::IDC_FIND_UP, "Up"}, {CFindBox::IDC_FIND_DOWN, "Down"},
                 {IDOK, "Find Next"}, {IDCANCEL, "Cancel"}};
    for (const auto& t : texts) EXPECT_EQ(WindowWait::TextOf(::GetDlgItem(h, t.nId)), t.text);
    EXPECT_EQ(::GetWindowLongA(::GetDlgItem(h, IDOK), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);

    RECT rcBox = {}, rcClient = {};
    ::GetWindowRect(h, &rcBox);
    ::GetClientRect(m_ctrl.m_hWnd, &rcClient);
    ::MapWindowPoints(m_ctrl.m_hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rcClient), 2);
    EXPECT_EQ(rcBox.right, rcClient.right);
    EXPECT_EQ(rcBox.top, rcClient.top);
    EXPECT_FALSE(::PtInRect(&rcBox, ControlMiddle())) << "the middle rows stay in sight";

    // A second Open brings the same box up as the person left it.
    ::SetDlgItemTextW(h, CFindBox::IDC_FIND_TEXT, L"typed");
    m_ctrl.m_lastFind.strText = L"other";
    EXPECT_TRUE(box.Open());
    EXPECT_EQ(box.m_hWnd, h);
    EXPECT_TRUE(WideText(::GetDlgItem(h, CFindBox::IDC_FIND_TEXT)) == L"typed");
}

TEST_F(FindBoxTest, BoxesGoWithTheirObjectOrTheirWindowAndLeaveNothing) {
    ASSERT_TRUE(OpenBytes("text\r\n"));
    auto cycle = [&] {
        {
            CFindBox find(&m_ctrl);
            CSearchProgressBox progress(&m_ctrl);
            ASSERT_TRUE(find.Open());
            ASSERT_TRUE(progress.Open(L"Searching"));
            progress.SetPercent(10);
        }  // both destroyed while open
        EXPECT_FALSE(CDialogKeyRouter::IsHooked());
        CFindBox find(&m_ctrl);
        ASSERT_TRUE(find.Open());
        find.Close();
        EXPECT_EQ(find.m_hWnd, nullptr);
        ASSERT_TRUE(find.Open()) << "made anew after a close";
    };
    cycle();
    const ResourceCounts before = ResourceCounts::Take();
    for (int i = 0; i < 20; ++i) cycle();
    const ResourceCounts after = ResourceCounts::Take();
    const auto flat = [](DWORD a, DWORD b) { return std::labs(static_cast<long>(a) - static_cast<long>(b)) <= 3; };
    EXPECT_TRUE(flat(before.dwHandles, after.dwHandles)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(flat(before.dwGdiObjects, after.dwGdiObjects)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(flat(before.dwUserObjects, after.dwUserObjects)) << before.Describe() << " -> " << after.Describe();

    // The control's window goes first (its dialog closed): the box goes with it, and cannot
    // be opened on a control without a window.
    ViewerHost other;
    CBFViewCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateEx(0, BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, other.Handle(),
                              nullptr));
    CFindBox find(&ctrl);
    ASSERT_TRUE(find.Open());
    ::DestroyWindow(other.Handle());
    EXPECT_EQ(find.m_hWnd, nullptr);
    EXPECT_FALSE(find.Open());
    EXPECT_FALSE(CDialogKeyRouter::IsHooked());
}

TEST_F(FindBoxTest, ProgressShowsTheShareAndRedrawsOnlyWhenItChanges) {
    ASSERT_TRUE(OpenBytes("text\r\n"));
    CSearchProgressBox box(&m_ctrl);
    ASSERT_TRUE(box.Open(L"Searching"));
    const HWND h = box.m_hWnd;
    EXPECT_EQ(::GetWindow(h, GW_OWNER), m_host.Handle());
    EXPECT_TRUE(::IsWindowVisible(h));
    EXPECT_EQ(WindowWait::TextOf(h), "Find");
    const HWND hText = ::GetDlgItem(h, CSearchProgressBox::IDC_PROGRESS_TEXT);
    EXPECT_EQ(WindowWait::TextOf(hText), "Searching: 0%");

    // Every text set on the static is a redraw of it.
    static int s_nSetText = 0;
    static WNDPROC s_pfnOld = nullptr;
    struct Counter {
        static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
            if (msg == WM_SETTEXT) ++s_nSetText;
            return ::CallWindowProcA(s_pfnOld, hWnd, msg, wParam, lParam);
        }
    };
    s_pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hText, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counter::Proc)));
    const struct {
        int nPercent;
        const char* shown;
        int nRedraws;
    } steps[] = {{42, "Searching: 42%", 1}, {42, "Searching: 42%", 1}, {43, "Searching: 43%", 2},
                 {250, "Searching: 100%", 3}, {100, "Searching: 100%", 3}, {-5, "Searching: 0%", 4}};
    for (const auto& s : steps) {
        box.SetPercent(s.nPercent);
        EXPECT_EQ(WindowWait::TextOf(hText), s.shown) << s.nPercent;
        EXPECT_EQ(s_nSetText, s.nRedraws) << s.nPercent;
    }
    ::SetWindowLongPtrA(hText, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnOld));

    // Opened again for another kind of walk: the same box, its text anew.
    EXPECT_TRUE(box.Open(L"Counting lines"));
    EXPECT_EQ(box.m_hWnd, h);
    EXPECT_EQ(WindowWait::TextOf(hText), "Counting lines: 0%");
    box.Close();
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(FindBoxTest, GoToRefusesATextThatIsNoPlaceAndStays) {
    const struct {
        const char* name;
        std::string bytes;
        short nType;
        const char* label;
    } cases[] = {
        {"text", "line one\r\nline two\r\n", DISPLAY_ASCII,
         "Offset (4096 or 0x1000), percentage (50%) or line (L120):"},
        {"binary", kBinaryBytes, DISPLAY_BINARY, "Offset (4096 or 0x1000) or percentage (50%):"},
    };
    WindowWait::PrepareDrivenThread();
    const DWORD dwThread = ::GetCurrentThreadId();
    int nFile = 0;
    for (const auto& c : cases) {
        const std::string file = "f" + std::to_string(nFile++) + ".dat";
        ASSERT_TRUE(OpenBytes(c.bytes, c.nType, file.c_str())) << c.name;
        MessageBoxWatcher watcher;
        std::string label, caption, textAfter;
        HWND hOwner = nullptr, hBoxSeen = nullptr;
        DWORD dwSel = 0;
        bool bStayed = false;
        std::thread driver([&] {
            const DWORD dwStart = ::GetTickCount();
            HWND hBox = nullptr;
            WindowWait::Until([&] {
                hBox = WindowWait::FindThreadWindow(dwThread, [](HWND w) {
                    return WindowWait::IsShownDialog(w) && WindowWait::TextOf(w) == "Go To";
                });
                return hBox != nullptr;
            }, 10000);
            if (!hBox) return;
            hBoxSeen = hBox;
            caption = WindowWait::TextOf(hBox);
            label = WindowWait::TextOf(::GetDlgItem(hBox, CGoToBox::IDC_GOTO_LABEL));
            hOwner = ::GetWindow(hBox, GW_OWNER);
            const HWND hEdit = ::GetDlgItem(hBox, CGoToBox::IDC_GOTO_PLACE);
            DWORD_PTR r = 0;
            ::SendMessageTimeoutA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("nowhere"), SMTO_NORMAL, 5000, &r);
            ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
            // The refusal is answered by the watcher; the box is enabled again once it is gone.
            WindowWait::Until([&] { return !watcher.Boxes().empty(); }, WindowWait::Left(dwStart, 10000));
            WindowWait::Until([&] { return ::IsWindowEnabled(hBox) != FALSE; }, WindowWait::Left(dwStart, 10000));
            bStayed = ::IsWindowVisible(hBox) != FALSE;
            textAfter = WindowWait::TextOf(hEdit);
            ::SendMessageTimeoutA(hEdit, EM_GETSEL, 0, 0, SMTO_NORMAL, 5000, &r);
            dwSel = static_cast<DWORD>(r);
            ::PostMessageA(hBox, WM_COMMAND, IDCANCEL, 0);
        });
        CGoToBox box(&m_ctrl);
        const INT_PTR nResult = box.DoModal();
        driver.join();
        ASSERT_NE(hBoxSeen, nullptr) << c.name;
        EXPECT_EQ(nResult, IDCANCEL) << c.name;
        EXPECT_EQ(caption, "Go To") << c.name;
        EXPECT_EQ(label, c.label) << c.name;
        EXPECT_EQ(hOwner, m_host.Handle()) << c.name;
        const auto boxes = watcher.Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, "\"nowhere\" is not a place in this file.") << c.name;
        EXPECT_EQ(boxes[0].owner, hBoxSeen) << c.name;
        EXPECT_TRUE(bStayed) << c.name;
        EXPECT_EQ(textAfter, "nowhere") << c.name;
        EXPECT_EQ(dwSel, static_cast<DWORD>(MAKELONG(0, 7))) << c.name << ": selected for another try";
    }
}

// Runs alone (tests/CMakeLists.txt): the keyboard focus is one for the whole display.
class FindBoxKeys : public FindBoxTest {
protected:
    // The control's boxes, found as a person sees them: the find box has the text to type.
    HWND FindBoxWindow() const { return ShownBox(true); }
    HWND ProgressWindow() const { return ShownBox(false); }
    HWND ShownBox(bool bWithEdit) const {
        return WindowWait::FindThreadWindow(::GetCurrentThreadId(), [bWithEdit](HWND w) {
            return WindowWait::IsShownDialog(w) && WindowWait::TextOf(w) == "Find" &&
                   (::FindWindowExA(w, nullptr, "Edit", nullptr) != nullptr) == bWithEdit;
        });
    }
    void CtrlKey(HWND hWnd, WPARAM vk) {
        HeldKeys keys({VK_CONTROL});
        ::SendMessageA(hWnd, WM_KEYDOWN, vk, 1);
    }
    void Type(HWND hEdit, const char* psz) {
        for (; *psz; ++psz) ::PostMessageA(hEdit, WM_CHAR, static_cast<BYTE>(*psz), 1);
        PumpMessages();
    }
    // Runs the messages until the control's search has ended (or a time limit).
    bool WaitForSearch() {
        return WindowWait::Until([&] {
            PumpMessages();
            return !m_ctrl.IsSearching();
        }, 60000);
    }
    // Runs the messages until pred holds (or a time limit).
    template <class Pred>
    bool PumpUntil(Pred pred) {
        return WindowWait::Until([&] {
            PumpMessages();
            return pred();
        }, 10000);
    }
    std::pair<LONGLONG, LONGLONG> Selected() const {
        const CViewMode& m = *m_ctrl.m_pMode;
        return {m.SelStart() - 1, m.SelEnd() - 1};
    }
    LONGLONG TopOffset() const {
        const CViewMode& m = *m_ctrl.m_pMode;
        return m.DataToPos(m.Row(m.TopLine()).pStart) - 1;
    }
};

TEST_F(FindBoxKeys, FocusGoesToTheTextAndBackToTheControl) {
    ASSERT_TRUE(OpenBytes("text to find\r\n"));
    m_ctrl.m_lastFind.strText = L"find";
    m_ctrl.SetFocus();
    CFindBox box(&m_ctrl);
    ASSERT_TRUE(box.Open());
    const HWND hEdit = ::GetDlgItem(box.m_hWnd, CFindBox::IDC_FIND_TEXT);
    EXPECT_EQ(::GetFocus(), hEdit);
    EXPECT_EQ(Selection(hEdit), static_cast<DWORD>(MAKELONG(0, 4))) << "the text is selected, to be typed over";

    // The progress box shows without taking the focus from the find box.
    CSearchProgressBox progress(&m_ctrl);
    ASSERT_TRUE(progress.Open(L"Searching"));
    EXPECT_EQ(::GetFocus(), hEdit);
    EXPECT_EQ(::GetActiveWindow(), box.m_hWnd);
    progress.Close();

    Press(hEdit, VK_ESCAPE);  // nothing running: Escape closes
    EXPECT_EQ(box.m_hWnd, nullptr);
    EXPECT_EQ(::GetFocus(), m_ctrl.m_hWnd);
}

TEST_F(FindBoxKeys, CtrlFTypingEnterAndF3SelectTheMatchesEscapeCloses) {
    ASSERT_TRUE(OpenBytes("alpha beta\r\ngamma Beta delta\r\nbeta\r\n", DISPLAY_ASCII));
    m_ctrl.SetFocus();
    CtrlKey(m_ctrl.m_hWnd, 'F');
    const HWND hBox = FindBoxWindow();
    ASSERT_NE(hBox, nullptr) << "Ctrl+F opens the find box";
    const HWND hEdit = ::GetDlgItem(hBox, CFindBox::IDC_FIND_TEXT);
    EXPECT_EQ(::GetFocus(), hEdit);

    Type(hEdit, "BETA");
    Press(hEdit, VK_RETURN);
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(Selected(), std::make_pair(6LL, 10LL)) << "from the top row, case folded";
    EXPECT_TRUE(m_ctrl.m_lastFind.strText == L"BETA");
    EXPECT_EQ(::GetFocus(), hEdit) << "the box keeps the focus for the next Enter";

    Press(hEdit, VK_F3);
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(Selected(), std::make_pair(18LL, 22LL)) << "F3: the next match";
    {
        HeldKeys shift({VK_SHIFT});
        Press(hEdit, VK_F3);
        ASSERT_TRUE(WaitForSearch());
    }
    EXPECT_EQ(Selected(), std::make_pair(6LL, 10LL)) << "Shift+F3: the previous one";

    // Ctrl+F again brings up the same box.
    CtrlKey(m_ctrl.m_hWnd, 'F');
    EXPECT_EQ(FindBoxWindow(), hBox);
    Press(hEdit, VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(hBox));
    EXPECT_EQ(::GetFocus(), m_ctrl.m_hWnd);
    EXPECT_EQ(Selected(), std::make_pair(6LL, 10LL)) << "closing leaves the match selected";
}

TEST_F(FindBoxKeys, ALongSearchShowsProgressAndStopsFromEitherBox) {
    const LONGLONG kSize = 8LL << 30;
    const std::string path = Path("big.bin");
    ASSERT_TRUE(testpaths::WriteSparseFile(path, kSize, {{kSize - 4, "tail"}}));
    ASSERT_TRUE(m_ctrl.OpenFile(CString(path.c_str()), 0, TRUE));
    ASSERT_EQ(m_ctrl.m_nDisplayType, DISPLAY_BINARY);
    const LONGLONG nTop = TopOffset();
    m_ctrl.SetFocus();
    CtrlKey(m_ctrl.m_hWnd, 'F');
    const HWND hBox = FindBoxWindow();
    ASSERT_NE(hBox, nullptr);
    const HWND hEdit = ::GetDlgItem(hBox, CFindBox::IDC_FIND_TEXT);
    Type(hEdit, "absent");

    // Escape in the find box while the search runs stops it; the box stays.
    Press(hEdit, VK_RETURN);
    ASSERT_TRUE(m_ctrl.IsSearching());
    ASSERT_TRUE(PumpUntil([&] { return ProgressWindow() != nullptr; })) << "8 GiB take longer than 0.3 s";
    EXPECT_EQ(::GetFocus(), hEdit) << "the progress box does not take the focus";
    EXPECT_EQ(::GetWindow(ProgressWindow(), GW_OWNER), m_host.Handle());
    Press(hEdit, VK_ESCAPE);
    EXPECT_FALSE(m_ctrl.IsSearching());
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(hBox));

    // Cancel in the progress box: the box is taken down by the stop its own button asked for.
    Press(hEdit, VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return ProgressWindow() != nullptr; }));
    const HWND hProgress = ProgressWindow();
    ::PostMessageA(::GetDlgItem(hProgress, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_ctrl.IsSearching(); }));
    EXPECT_FALSE(::IsWindow(hProgress));
    EXPECT_TRUE(::IsWindowVisible(hBox));
    EXPECT_EQ(TopOffset(), nTop) << "a stopped search leaves the view";
    EXPECT_FALSE(m_ctrl.m_pMode->HasSelection());

    Press(hEdit, VK_ESCAPE);  // nothing runs now: the box closes
    EXPECT_FALSE(::IsWindow(hBox));
}

TEST_F(FindBoxKeys, CtrlGGoesToAnOffset) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(1000 + i) + "\r\n";  // 11 bytes a line
    ASSERT_TRUE(OpenBytes(text, DISPLAY_ASCII));
    WindowWait::PrepareDrivenThread();
    const DWORD dwThread = ::GetCurrentThreadId();
    bool bDriven = false;
    std::thread driver([&] {
        HWND hGoTo = nullptr;
        WindowWait::Until([&] {
            hGoTo = WindowWait::FindThreadWindow(dwThread, [](HWND w) {
                return WindowWait::IsShownDialog(w) && WindowWait::TextOf(w) == "Go To";
            });
            return hGoTo != nullptr;
        }, 10000);
        if (!hGoTo) return;
        DWORD_PTR r = 0;
        ::SendMessageTimeoutA(::GetDlgItem(hGoTo, CGoToBox::IDC_GOTO_PLACE), WM_SETTEXT, 0,
                              reinterpret_cast<LPARAM>("0x4000"), SMTO_NORMAL, 5000, &r);
        ::PostMessageA(::GetDlgItem(hGoTo, CGoToBox::IDC_GOTO_PLACE), WM_KEYDOWN, VK_RETURN, 1);
        bDriven = true;
    });
    m_ctrl.SetFocus();
    CtrlKey(m_ctrl.m_hWnd, 'G');  // runs the modal box to its end
    driver.join();
    ASSERT_TRUE(bDriven);
    // 0x4000 = 16384 lies in line 1489 (11 bytes a line), which starts at 16379.
    EXPECT_EQ(TopOffset(), 16379);
    EXPECT_EQ(TopRowText(), "line 2489");
    EXPECT_EQ(::GetFocus(), m_ctrl.m_hWnd);
}

namespace {

// A key stroke as the keyboard driver makes it: through the system's input queue to the
// window with the focus, a character outside every keyboard layout as VK_PACKET.
bool TypeByInput(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text)
        for (DWORD dwUp : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = c;
            in.ki.dwFlags = KEYEVENTF_UNICODE | dwUp;
            inputs.push_back(in);
        }
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool PressByInput(WORD vk) {
    INPUT in[2] = {};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, in, sizeof(INPUT)) == 2;
}

// The two kinds of loop a thread may run: ours, wide, and a host's, ANSI.
void PumpWide() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void PumpAnsi() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace

// Typed by real key input, through either loop: the box holds the letters whole, in any
// script, and Enter finds them; Tab and Escape keep their meaning.
TEST_F(FindBoxKeys, TypedLettersInAnyScriptReachTheBoxThroughWideAndAnsiLoops) {
    const std::u16string shown = u"Le mot \u0423\u0440\u043E\u043A et \u65E5\u672C\u8A9E ici\r\n";
    ASSERT_TRUE(OpenBytes(testtext::Utf16Bytes(shown), DISPLAY_UNICODE));
    const struct {
        const char* loop;
        void (*pump)();
    } loops[] = {{"wide loop", &PumpWide}, {"ANSI loop", &PumpAnsi}};
    const struct {
        const wchar_t* typed;
        LONGLONG nStart, nEnd;  // the match's bytes, after the signature
    } words[] = {{L"\u0423\u0440\u043E\u043A", 2 + 2 * 7, 2 + 2 * 11}, {L"\u65E5\u672C\u8A9E", 2 + 2 * 15, 2 + 2 * 18}};
    for (const auto& loop : loops)
        for (const auto& word : words) {
            const std::string what = std::string(loop.loop) + ", " + std::to_string(word.nStart);
            ::SetForegroundWindow(m_host.Handle());
            m_ctrl.SetFocus();
            m_ctrl.SetSelection(0, 0, 0, 0);
            m_ctrl.m_lastFind = FindQuery();
            m_ctrl.ShowFindBox();
            const HWND hBox = FindBoxWindow();
            ASSERT_NE(hBox, nullptr) << what;
            const HWND hEdit = ::GetDlgItem(hBox, CFindBox::IDC_FIND_TEXT);
            ASSERT_EQ(::GetFocus(), hEdit) << what;
            EXPECT_TRUE(::IsWindowUnicode(hEdit)) << what;

            ASSERT_TRUE(TypeByInput(word.typed)) << what;
            const bool bTyped = WindowWait::Until([&] {
                loop.pump();
                return WideText(hEdit).size() >= wcslen(word.typed);
            }, 5000);
            EXPECT_TRUE(bTyped) << what;
            EXPECT_TRUE(WideText(hEdit) == word.typed) << what << ": the box holds what was typed";

            ASSERT_TRUE(PressByInput(VK_RETURN)) << what;
            ASSERT_TRUE(WindowWait::Until([&] {
                loop.pump();
                return m_ctrl.m_lastFind.strText == word.typed && !m_ctrl.IsSearching();
            }, 10000)) << what << ": Enter starts the find";
            EXPECT_EQ(Selected(), std::make_pair(word.nStart, word.nEnd)) << what;

            ASSERT_TRUE(PressByInput(VK_TAB)) << what;
            WindowWait::Until([&] {
                loop.pump();
                return ::GetFocus() != hEdit;
            }, 5000);
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(hBox, CFindBox::IDC_FIND_MATCHCASE)) << what << ": Tab";
            ASSERT_TRUE(PressByInput(VK_ESCAPE)) << what;
            WindowWait::Until([&] {
                loop.pump();
                return !::IsWindow(hBox);
            }, 5000);
            EXPECT_FALSE(::IsWindow(hBox)) << what << ": Escape closes";
        }
}
