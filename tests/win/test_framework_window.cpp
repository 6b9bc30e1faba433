// The window part of our class library on real windows: attachment by creation and by
// subclassing, message-map dispatch with decoded arguments, exceptions stopped at the window
// procedure, detachment, device contexts and GDI selections.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/AfxRegisterClass.h"
#include "framework/CBitmap.h"
#include "framework/CClientDC.h"
#include "framework/CDC.h"
#include "framework/CFont.h"
#include "framework/CResourceException.h"
#include "framework/CWnd.h"
#include "framework/ScopedSelection.h"

namespace {

const char kPlainClass[] = "VortaneFrameworkTestPlain";

void RegisterPlainClass() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kPlainClass;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ASSERT_TRUE(AfxRegisterClass(&wc));
}

// Records what each handler received; throws from the ones asked to.
class CProbeWnd : public CWnd {
public:
    std::vector<std::string> log;
    int nCreateResult = 0;
    bool bThrowInCreate = false;
    bool bThrowInKey = false;
    bool bPreSubclassed = false;
    bool bPostNcDestroy = false;
    DWORD dwStyleAdded = 0;
    UINT nSizeType = 99;
    int cx = -1, cy = -1;
    CPoint ptDown{-99, -99};
    UINT nKey = 0, nRepeat = 0;
    short zDelta = 0;
    UINT nHitTest = 0;
    UINT nScrollCode = 99, nScrollPos = 99;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
        cs.style |= dwStyleAdded;
        return CWnd::PreCreateWindow(cs);
    }
    void PreSubclassWindow() override { bPreSubclassed = true; }
    void PostNcDestroy() override { bPostNcDestroy = true; }

    int OnCreate(LPCREATESTRUCTA pcs) {
        log.push_back("create");
        if (bThrowInCreate) throw std::runtime_error("refused");
        if (CWnd::OnCreate(pcs) == -1) return -1;
        return nCreateResult;
    }
    void OnSize(UINT nType, int x, int y) {
        nSizeType = nType;
        cx = x;
        cy = y;
        CWnd::OnSize(nType, x, y);
    }
    void OnLButtonDown(UINT, CPoint pt) { ptDown = pt; }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        if (bThrowInKey) throw std::bad_alloc();
        nKey = nChar;
        nRepeat = nRepCnt;
    }
    BOOL OnMouseWheel(UINT, short delta, CPoint) {
        zDelta = delta;
        return TRUE;
    }
    BOOL OnSetCursor(CWnd*, UINT nHit, UINT) {
        nHitTest = nHit;
        return TRUE;
    }
    UINT OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void OnVScroll(UINT nCode, UINT nPos, CWnd*) {
        nScrollCode = nCode;
        nScrollPos = nPos;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

// Inherits every handler of CProbeWnd and overrides one: the lookup walks the class chain.
class CDerivedProbeWnd : public CProbeWnd {
public:
    int nDerivedKeys = 0;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        ++nDerivedKeys;
        CProbeWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbeWnd, CProbeWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class FrameworkWindowTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPlainClass(); }

    BOOL CreateProbe(CWnd& wnd, DWORD dwStyle = WS_OVERLAPPEDWINDOW) {
        return wnd.CreateEx(0, kPlainClass, "probe", dwStyle, 10, 10, 300, 200, nullptr, nullptr);
    }
};

TEST_F(FrameworkWindowTest, CreationAttachesBeforeTheFirstMessageAndDestructionDetaches) {
    CProbeWnd wnd;
    wnd.dwStyleAdded = WS_VSCROLL;
    ASSERT_TRUE(CreateProbe(wnd));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(std::vector<std::string>{"create"}, wnd.log);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_TRUE(wnd.GetStyle() & WS_VSCROLL) << "PreCreateWindow's change reaches the window";

    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_TRUE(wnd.bPostNcDestroy);
}

TEST_F(FrameworkWindowTest, TheDestructorDestroysAnAttachedWindowOnly) {
    HWND hCreated;
    {
        CProbeWnd wnd;
        ASSERT_TRUE(CreateProbe(wnd));
        hCreated = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hCreated));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hCreated));

    HWND hPlain = ::CreateWindowExA(0, kPlainClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                    nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(hPlain);
    {
        CWnd wnd;
        wnd.m_hWnd = hPlain;  // set by hand, never attached
    }
    EXPECT_TRUE(::IsWindow(hPlain));
    ::DestroyWindow(hPlain);
}

TEST_F(FrameworkWindowTest, ARefusedCreationFailsAndLeavesNothingAttached) {
    for (bool bThrow : {false, true}) {
        SCOPED_TRACE(bThrow ? "handler throws" : "handler answers -1");
        CProbeWnd wnd;
        wnd.nCreateResult = -1;
        wnd.bThrowInCreate = bThrow;
        EXPECT_FALSE(CreateProbe(wnd));
        EXPECT_EQ(nullptr, wnd.m_hWnd);
        EXPECT_EQ(std::vector<std::string>{"create"}, wnd.log);
        EXPECT_TRUE(wnd.bPostNcDestroy);
    }
}

TEST_F(FrameworkWindowTest, NoExceptionLeavesTheWindowProcedure) {
    CProbeWnd wnd;
    ASSERT_TRUE(CreateProbe(wnd));
    wnd.bThrowInKey = true;
    EXPECT_EQ(0, ::SendMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_DOWN, 1));
    wnd.bThrowInKey = false;
    ::SendMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_UP, 3);
    EXPECT_EQ(static_cast<UINT>(VK_UP), wnd.nKey) << "the window still works after a throw";
}

TEST_F(FrameworkWindowTest, HandlersGetDecodedArgumentsThroughTheClassChain) {
    CDerivedProbeWnd wnd;
    ASSERT_TRUE(CreateProbe(wnd));
    HWND h = wnd.m_hWnd;

    ::SendMessageA(h, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
    EXPECT_EQ(static_cast<UINT>(SIZE_MAXIMIZED), wnd.nSizeType);
    EXPECT_EQ(640, wnd.cx);
    EXPECT_EQ(480, wnd.cy);

    // A point left of or above the window (during a capture) arrives negative.
    ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, -7));
    EXPECT_EQ(CPoint(-5, -7), wnd.ptDown);

    ::SendMessageA(h, WM_KEYDOWN, VK_NEXT, MAKELPARAM(4, 0x51));
    EXPECT_EQ(static_cast<UINT>(VK_NEXT), wnd.nKey);
    EXPECT_EQ(4u, wnd.nRepeat);
    EXPECT_EQ(1, wnd.nDerivedKeys) << "the derived entry wins";

    EXPECT_EQ(TRUE, ::SendMessageA(h, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0));
    EXPECT_EQ(-240, wnd.zDelta);

    ::SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTVSCROLL, WM_MOUSEMOVE));
    EXPECT_EQ(static_cast<UINT>(HTVSCROLL), wnd.nHitTest);

    EXPECT_EQ(DLGC_WANTARROWS | DLGC_WANTCHARS, ::SendMessageA(h, WM_GETDLGCODE, 0, 0));

    ::SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 9999), 0);
    EXPECT_EQ(static_cast<UINT>(SB_THUMBTRACK), wnd.nScrollCode);
    EXPECT_EQ(9999u, wnd.nScrollPos);
}

// A window procedure of a window made elsewhere, which the object's Default() must reach.
LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_APP) return 4242;
    return ::DefWindowProcA(h, m, w, l);
}

class CSubclassWnd : public CWnd {
public:
    bool bPreSubclassed = false;
    int nDefaultResult = 0;

protected:
    void PreSubclassWindow() override { bPreSubclassed = m_hWnd != nullptr; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP + 1) return nDefaultResult = static_cast<int>(DefWindowProc(WM_APP, 0, 0));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FrameworkWindowTest, SubclassingKeepsTheOriginalProcedureAsDefault) {
    const char kClass[] = "VortaneFrameworkTestCounting";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    ASSERT_TRUE(AfxRegisterClass(&wc));
    ASSERT_TRUE(AfxRegisterClass(&wc)) << "a second registration of the same class succeeds";

    HWND h = ::CreateWindowExA(0, kClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(h);
    CSubclassWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(h));
    EXPECT_TRUE(wnd.bPreSubclassed);
    EXPECT_FALSE(CSubclassWnd().SubclassWindow(h)) << "a window has one object";
    EXPECT_EQ(4242, ::SendMessageA(h, WM_APP, 0, 0)) << "unhandled messages reach the old procedure";
    ::SendMessageA(h, WM_APP + 1, 0, 0);
    EXPECT_EQ(4242, wnd.nDefaultResult);

    ::DestroyWindow(h);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

TEST(FrameworkExceptions, TheResourceExceptionIsCaughtByItsClass) {
    bool bCaught = false;
    try {
        AfxThrowResourceException();
    } catch (const CException& e) {
        bCaught = e.IsKindOf(RUNTIME_CLASS(CResourceException));
    }
    EXPECT_TRUE(bCaught);
}

TEST(FrameworkGdi, SelectionsAreRestoredOnEveryWayOut) {
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 8, 8));
    LOGFONTA lf = {};
    lf.lfHeight = -20;
    lstrcpyA(lf.lfFaceName, "Courier New");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    const HGDIOBJ hFontBefore = ::GetCurrentObject(mem, OBJ_FONT);

    {
        ScopedSelection selBitmap(mem, bmp.GetSafeHandle());
        EXPECT_EQ(bmp.GetSafeHandle(), ::GetCurrentObject(mem, OBJ_BITMAP));
        mem.FillSolidRect(0, 0, 8, 8, RGB(10, 200, 30));
        EXPECT_EQ(RGB(10, 200, 30), ::GetPixel(mem, 7, 7));
        try {
            ScopedSelection selFont(mem, font.GetSafeHandle());
            EXPECT_EQ(font.GetSafeHandle(), ::GetCurrentObject(mem, OBJ_FONT));
            throw 1;
        } catch (int) {
        }
        EXPECT_EQ(hFontBefore, ::GetCurrentObject(mem, OBJ_FONT));
    }
    EXPECT_NE(bmp.GetSafeHandle(), ::GetCurrentObject(mem, OBJ_BITMAP));
    EXPECT_TRUE(bmp.DeleteObject()) << "deselected, so it can be deleted";
    EXPECT_TRUE(ScopedSelection(mem, nullptr).Failed());
    ::ReleaseDC(nullptr, screen.Detach());
}

TEST(FrameworkGdi, ExtentsOfEveryPrefixAreExact) {
    CClientDC dc(nullptr);
    ASSERT_TRUE(dc.GetSafeHdc());
    const char text[] = "abc\tdef";
    int dx[7] = {};
    CSize size;
    ASSERT_TRUE(dc.GetTextExtentExPoint("abcdef", 6, 0, nullptr, dx, &size));
    EXPECT_EQ(size.cx, dx[5]);
    EXPECT_EQ(dc.GetTextExtent("abc", 3).cx, dx[2]);
    // Tabbed extents agree with plain ones on text without tabs, and tabs widen.
    EXPECT_EQ(dc.GetTextExtent("abc", 3).cx, dc.GetTabbedTextExtent(text, 3, 0, nullptr).cx);
    EXPECT_GT(dc.GetTabbedTextExtent(text, 7, 0, nullptr).cx, dc.GetTextExtent("abcdef", 6).cx);
}

}  // namespace
