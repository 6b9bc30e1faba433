// The viewer control as a window: its class, made by itself or attached to a dialog's window,
// its font, the notification to its owner, dropped files, dialog keys and the cursor.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CViewMode.h"

namespace {

// A window of the control's class made elsewhere, as a dialog template makes it.
HWND MakeForeignWindow(HWND hParent, UINT nId) {
    return ::CreateWindowExA(0, BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0,
                             300, 200, hParent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId)),
                             ::GetModuleHandleA(nullptr), nullptr);
}

// The block that the shell hands over with WM_DROPFILES: ANSI names, a double zero at the end.
HGLOBAL MakeDrop(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += n + '\0';
    list += '\0';
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    auto* p = static_cast<BYTE*>(::GlobalLock(h));
    auto* df = reinterpret_cast<DROPFILES*>(p);
    df->pFiles = sizeof(DROPFILES);
    df->fWide = FALSE;
    std::memcpy(p + sizeof(DROPFILES), list.data(), list.size());
    ::GlobalUnlock(h);
    return h;
}

// Presses a button in every dialog of this process that has a combo box (the font dialog)
// while it lives, and counts them.
class FontDialogAnswerer {
public:
    explicit FontDialogAnswerer(int nButton) : m_nButton(nButton), m_thread([this] { Run(); }) {}
    ~FontDialogAnswerer() {
        m_bStop = true;
        m_thread.join();
    }
    int Count() const { return m_nCount; }

private:
    static BOOL CALLBACK Find(HWND hWnd, LPARAM lParam) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hWnd, &pid);
        char cls[32] = {};
        ::GetClassNameA(hWnd, cls, sizeof cls);
        if (pid == ::GetCurrentProcessId() && std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd) &&
            ::FindWindowExA(hWnd, nullptr, "ComboBox", nullptr)) {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    void Run() {
        HWND hLast = nullptr;
        while (!m_bStop) {
            HWND hFound = nullptr;
            ::EnumWindows(Find, reinterpret_cast<LPARAM>(&hFound));
            if (hFound && hFound != hLast) {
                hLast = hFound;
                ++m_nCount;
                ::PostMessageA(hFound, WM_COMMAND, MAKEWPARAM(m_nButton, BN_CLICKED), 0);
            }
            ::Sleep(10);
        }
    }
    int m_nButton;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nCount{0};
    std::thread m_thread;
};

int ExpectedHeight(int nPoints) {
    HDC hdc = ::GetDC(nullptr);
    const int nDpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
    return -::MulDiv(nPoints, nDpi, 72);
}

}  // namespace

TEST(ViewerClass, RegisteredOnceByTheFirstControl) {
    CBFViewCtrl first;
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), BFVIEWCTRL_CLASSNAME, &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.hCursor, ::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    UINT nWheel = 0;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nWheel, 0));
    EXPECT_EQ(first.m_nWheelScrollLines, nWheel);
    CBFViewCtrl second;  // finds the class and does not throw
    EXPECT_EQ(first.m_nDisplayType, DISPLAY_ASCII);
    EXPECT_EQ(first.m_pMode, nullptr);
    EXPECT_EQ(first.m_nPointSize, 10);
    EXPECT_STREQ(first.m_font.m_logFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(first.m_font.m_logFont.lfHeight, -12);
    EXPECT_NE(first.m_font.GetSafeHandle(), nullptr);
    EXPECT_EQ(std::string(first.m_strTooBigPrompt),
              "Selected text is to big for the clipboard!\rDo you want to save it to a file instead ?");
}

class ViewerWindowTest : public ViewerTest {};

TEST_F(ViewerWindowTest, CreatedControlHasScrollBarsBorderDropTargetAndCourier) {
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_ctrl.m_hWnd, GWL_STYLE));
    EXPECT_EQ(dwStyle & WS_BORDER, static_cast<DWORD>(WS_BORDER));
    // Both bars are asked for; the system hides one whose range is empty.
    SCROLLINFO si = Scroll(SB_VERT);
    EXPECT_NE(si.nMin, -1);
    EXPECT_TRUE(::GetWindowLongA(m_ctrl.m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_STREQ(m_ctrl.m_font.m_logFont.lfFaceName, "Courier New");
    EXPECT_EQ(m_ctrl.m_font.m_logFont.lfHeight, ExpectedHeight(10));
    EXPECT_GT(m_ctrl.LineHeight(), 0);
}

TEST_F(ViewerWindowTest, AttachedControlKeepsTheTemplateStyleAndTakesNoDrops) {
    HWND hWnd = MakeForeignWindow(m_host.Handle(), 77);
    ASSERT_NE(hWnd, nullptr);
    const LONG lStyle = ::GetWindowLongA(hWnd, GWL_STYLE);
    CBFViewCtrl attached;
    ASSERT_TRUE(attached.SubclassWindow(hWnd));
    EXPECT_EQ(::GetWindowLongA(hWnd, GWL_STYLE), lStyle);
    EXPECT_FALSE(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_STREQ(attached.m_font.m_logFont.lfFaceName, "Courier New");
    EXPECT_EQ(attached.m_font.m_logFont.lfHeight, ExpectedHeight(10));
    EXPECT_GT(attached.LineHeight(), 0);

    // It shows files like a created one.
    ASSERT_TRUE(testpaths::WriteFileBytes(Path("a.txt"), "attached\n"));
    EXPECT_TRUE(attached.OpenFile(CString(Path("a.txt").c_str()), 0, TRUE));
    ASSERT_NE(attached.m_pMode, nullptr);
    EXPECT_EQ(attached.m_pMode->LineHeight(), static_cast<UINT>(attached.LineHeight()));
}

TEST_F(ViewerWindowTest, DestructionDestroysOnlyTheWindowItIsAttachedTo) {
    HWND hOwn;
    {
        CBFViewCtrl ctrl;
        ASSERT_TRUE(ctrl.CreateEx(0, BFVIEWCTRL_CLASSNAME, "", WS_CHILD, 0, 0, 100, 100,
                                  m_host.Handle(), nullptr));
        hOwn = ctrl.m_hWnd;
        ASSERT_TRUE(testpaths::WriteFileBytes(Path("d.txt"), "x\ny\n"));
        ASSERT_TRUE(ctrl.OpenFile(CString(Path("d.txt").c_str()), 0, TRUE));
    }
    EXPECT_FALSE(::IsWindow(hOwn));

    // The display modes' tests hand a control a plain window.
    HWND hPlain = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, m_host.Handle(),
                                    nullptr, nullptr, nullptr);
    {
        CBFViewCtrl ctrl;
        ctrl.m_hWnd = hPlain;
    }
    EXPECT_TRUE(::IsWindow(hPlain));
    ::DestroyWindow(hPlain);
}

TEST_F(ViewerWindowTest, WithoutAWindowOpenFileRefusesAndTheFontIsStillSet) {
    CBFViewCtrl ctrl;
    ASSERT_TRUE(testpaths::WriteFileBytes(Path("n.txt"), "text\n"));
    EXPECT_FALSE(ctrl.OpenFile(CString(Path("n.txt").c_str()), 0, TRUE));
    EXPECT_EQ(ctrl.m_pMode, nullptr);
    EXPECT_TRUE(ctrl.m_strFilePath.IsEmpty());
    ctrl.SetViewFont("Courier New", 8);
    EXPECT_EQ(ctrl.m_font.m_logFont.lfHeight, ExpectedHeight(8));
    EXPECT_GT(ctrl.LineHeight(), 0);
    {
        FontDialogAnswerer answerer(IDCANCEL);
        ctrl.ChooseViewFont();
        EXPECT_EQ(answerer.Count(), 0) << "no dialog without a window to own it";
    }
    ctrl.SetColors(0, 0, 0, 0, TRUE);
    EXPECT_FALSE(ctrl.SetSelection(0, 0, 0xFFFFFFFF, -1));
}

TEST_F(ViewerWindowTest, SetViewFontSizesByPointsAndUpdatesTheMode) {
    ASSERT_TRUE(OpenBytes("one\ntwo\n"));
    const int nOldLine = m_ctrl.LineHeight();
    m_ctrl.SetViewFont("Courier New", 8);
    EXPECT_EQ(m_ctrl.m_nPointSize, 8);
    EXPECT_EQ(m_ctrl.m_font.m_logFont.lfHeight, ExpectedHeight(8));
    EXPECT_EQ(ExpectedHeight(8), -11) << "at 96 pixels per inch";
    EXPECT_LT(m_ctrl.LineHeight(), nOldLine);
    HDC hdc = ::GetDC(m_ctrl.m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, m_ctrl.m_font.GetSafeHandle());
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_ctrl.m_hWnd, hdc);
    EXPECT_EQ(m_ctrl.LineHeight(), tm.tmHeight + tm.tmExternalLeading);

    RECT rc;
    ::GetClientRect(m_ctrl.m_hWnd, &rc);
    ASSERT_NE(m_ctrl.m_pMode, nullptr);
    EXPECT_EQ(m_ctrl.m_pMode->LineHeight(), static_cast<UINT>(m_ctrl.LineHeight()));
    EXPECT_EQ(m_ctrl.m_pMode->VisibleLines(),
              static_cast<UINT>(rc.bottom) / static_cast<UINT>(m_ctrl.LineHeight()) + 1);
}

// The rows were loaded for the old line height. A smaller font, as the patch dialog sets after
// each OpenFile, shows more of them: they are there at once, down to the last row on screen.
TEST_F(ViewerWindowTest, ASmallerFontAfterOpenFileFillsTheScreenToItsLastRow) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "row " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(OpenBytes(text));
    m_ctrl.UpdateWindow();
    m_ctrl.SetViewFont("Courier New", 8);
    ASSERT_NE(m_ctrl.m_pMode, nullptr);
    const CViewMode& mode = *m_ctrl.m_pMode;
    RECT rc;
    ::GetClientRect(m_ctrl.m_hWnd, &rc);
    const UINT nWhole = static_cast<UINT>(rc.bottom) / static_cast<UINT>(m_ctrl.LineHeight());
    ASSERT_GT(nWhole, 20u);
    EXPECT_GE(mode.LastLine(), mode.TopLine() + nWhole - 1);
    EXPECT_EQ(RowText(mode.TopLine() + nWhole - 1), "row " + std::to_string(nWhole - 1));
    EXPECT_TRUE(RowHasColour(static_cast<int>(nWhole) - 1, mode.GetColor(1)));
}

TEST_F(ViewerWindowTest, FontDialogCancelledChangesNothingButRepaints) {
    ASSERT_TRUE(OpenBytes("one\ntwo\n"));
    const LOGFONTA before = m_ctrl.m_font.m_logFont;
    const HGDIOBJ hFont = m_ctrl.m_font.GetSafeHandle();
    m_ctrl.m_font.SetColor(RGB(255, 0, 0));
    m_ctrl.UpdateWindow();
    {
        FontDialogAnswerer answerer(IDCANCEL);
        m_ctrl.ChooseViewFont();
        EXPECT_EQ(answerer.Count(), 1);
    }
    EXPECT_EQ(std::memcmp(&before, &m_ctrl.m_font.m_logFont, sizeof before), 0);
    EXPECT_EQ(m_ctrl.m_font.GetSafeHandle(), hFont);
    EXPECT_EQ(m_ctrl.m_font.m_crFontColor, RGB(255, 0, 0));
    RECT rc = {};
    EXPECT_TRUE(::GetUpdateRect(m_ctrl.m_hWnd, &rc, FALSE) && !::IsRectEmpty(&rc));

    // OK takes the dialog's font, which it started from ours, and its colour.
    {
        FontDialogAnswerer answerer(IDOK);
        m_ctrl.ChooseViewFont();
        EXPECT_EQ(answerer.Count(), 1);
    }
    EXPECT_STREQ(m_ctrl.m_font.m_logFont.lfFaceName, "Courier New");
    EXPECT_EQ(m_ctrl.m_font.m_crFontColor, RGB(255, 0, 0));
    EXPECT_NE(m_ctrl.m_font.GetSafeHandle(), nullptr);
    EXPECT_EQ(m_ctrl.m_pMode->LineHeight(), static_cast<UINT>(m_ctrl.LineHeight()));
}

TEST_F(ViewerWindowTest, FaceNamesThatDoNotFitAreRefused) {
    const std::string fits(LF_FACESIZE - 1, 'F');
    const std::string tooLong(LF_FACESIZE, 'L');
    struct {
        const char* face;
        const char* stored;
    } cases[] = {
        {"Arial", "Arial"},
        {fits.c_str(), fits.c_str()},
        {tooLong.c_str(), fits.c_str()},  // the name before stays
        {nullptr, fits.c_str()},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(m_ctrl.m_font.SetFaceName(c.face), c.stored) << (c.face ? c.face : "NULL");
        EXPECT_STREQ(m_ctrl.m_font.m_logFont.lfFaceName, c.stored);
        EXPECT_NE(m_ctrl.m_font.GetSafeHandle(), nullptr);
    }
}

TEST_F(ViewerWindowTest, OwnerIsToldOfEachFileShownWithTheControlsId) {
    ASSERT_TRUE(OpenBytes("shown\n"));
    ASSERT_EQ(m_host.m_notices.size(), 1u);
    const ViewerHost::Notice& n = m_host.m_notices[0];
    EXPECT_EQ(n.hwndFrom, m_ctrl.m_hWnd);
    EXPECT_EQ(n.idFrom, kCtrlId);
    EXPECT_EQ(n.wParam, kCtrlId);
    EXPECT_EQ(n.code, BFVN_CONTENTCHANGED);

    // Nothing is said of a file that is not shown.
    EXPECT_FALSE(OpenBytes(std::string("\xFE\xFF\0a", 4), 0, "be.dat"));
    EXPECT_FALSE(m_ctrl.OpenFile(CString(Path("missing").c_str()), 0, TRUE));
    EXPECT_EQ(m_host.m_notices.size(), 1u);
}

TEST_F(ViewerWindowTest, DroppedFilesOpenOnlyTheFirst) {
    ASSERT_TRUE(testpaths::WriteFileBytes(Path("first.txt"), "first\n"));
    ASSERT_TRUE(testpaths::WriteFileBytes(Path("second.txt"), "second\n"));
    m_ctrl.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({Path("first.txt"), Path("second.txt")})));
    EXPECT_EQ(std::string(m_ctrl.m_strFilePath), Path("first.txt"));
    EXPECT_EQ(std::string(m_ctrl.m_file.GetPath()), Path("first.txt"));
    EXPECT_EQ(TopRowText(), "first");
    EXPECT_EQ(m_host.m_notices.size(), 1u);

    // A block with no names opens nothing and keeps what is shown.
    m_ctrl.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({})));
    EXPECT_EQ(TopRowText(), "first");
}

TEST_F(ViewerWindowTest, ArrowKeysAreAskedForInDialogs) {
    EXPECT_EQ(m_ctrl.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS));
}

TEST_F(ViewerWindowTest, IBeamOnlyOverTheClientArea) {
    const HCURSOR hIBeam = ::LoadCursor(nullptr, IDC_IBEAM);
    struct {
        int nHitTest;
        bool bIBeam;
    } cases[] = {{HTCLIENT, true}, {HTVSCROLL, false}, {HTHSCROLL, false}, {HTBORDER, false}};
    for (const auto& c : cases) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        const LRESULT r = m_ctrl.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_ctrl.m_hWnd),
                                             MAKELPARAM(c.nHitTest, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor() == hIBeam, c.bIBeam) << "hit test " << c.nHitTest;
        if (c.bIBeam) {
            EXPECT_EQ(r, TRUE);
        }
    }
}

TEST_F(ViewerWindowTest, OnceItsWindowIsGoneTheControlRepaintsNoOtherWindow) {
    ASSERT_TRUE(OpenBytes("one\ntwo\nthree\n"));
    ::DestroyWindow(m_ctrl.m_hWnd);
    ASSERT_EQ(m_ctrl.m_hWnd, nullptr);
    ::UpdateWindow(m_host.Handle());
    ::ValidateRect(m_host.Handle(), nullptr);
    // Each of these repaints the control when it has a window.
    m_ctrl.SetColors(0, 0x00FF00, 0, 0, TRUE);
    m_ctrl.SetSelection(0, 0, 2, 0);
    m_ctrl.LineDown();
    m_ctrl.ScrollToBottom();
    RECT rc = {};
    EXPECT_FALSE(::GetUpdateRect(m_host.Handle(), &rc, FALSE) && !::IsRectEmpty(&rc));
    EXPECT_FALSE(m_ctrl.OpenFile(CString(Path().c_str()), 0, TRUE));
}
