// The off-screen DC: drawing in the target's coordinates reaches the target, within its clip
// box only, when the object goes; nothing of GDI is left behind.
#include <gtest/gtest.h>

#include <windows.h>

#include "framework/CBitmap.h"
#include "framework/CDC.h"
#include "tests/support/ResourceCounts.h"
#include "viewer/COffscreenDC.h"

namespace {

DWORD GdiObjects() { return ResourceCounts::Take().dwGdiObjects; }

// A 100 x 100 memory DC painted white, standing in for a window's paint DC.
class Target {
public:
    Target() {
        HDC hScreen = ::GetDC(nullptr);
        m_dc.Attach(::CreateCompatibleDC(hScreen));
        m_hBitmap = ::CreateCompatibleBitmap(hScreen, 100, 100);
        ::ReleaseDC(nullptr, hScreen);
        m_hOld = ::SelectObject(m_dc.m_hDC, m_hBitmap);
        const RECT all = {0, 0, 100, 100};
        m_dc.FillSolidRect(all, RGB(255, 255, 255));
    }
    ~Target() {
        ::SelectObject(m_dc.m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
    }
    CDC m_dc;  // deleted by its destructor

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

}  // namespace

TEST(OffscreenDC, DrawsInTheClipBoxAndCopiesItOnce) {
    Target target;
    HRGN hClip = ::CreateRectRgn(20, 30, 60, 70);
    ::SelectClipRgn(target.m_dc.m_hDC, hClip);
    ::DeleteObject(hClip);
    ::SetBkColor(target.m_dc.m_hDC, RGB(0, 0, 255));
    const DWORD nBefore = GdiObjects();
    {
        COffscreenDC dc(&target.m_dc);
        EXPECT_EQ(dc.m_rcClip.left, 20);
        EXPECT_EQ(dc.m_rcClip.top, 30);
        EXPECT_EQ(dc.m_rcClip.Width(), 40);
        EXPECT_EQ(dc.m_rcClip.Height(), 40);
        EXPECT_NE(dc.m_hDC, target.m_dc.m_hDC);
        // Nothing reaches the target before the end.
        const RECT rc = {0, 0, 40, 100};
        dc.FillSolidRect(rc, RGB(255, 0, 0));
        EXPECT_EQ(::GetPixel(target.m_dc.m_hDC, 25, 35), RGB(255, 255, 255));
    }
    EXPECT_EQ(GdiObjects(), nBefore);
    struct {
        int x, y;
        COLORREF cr;
    } cases[] = {
        {25, 35, RGB(255, 0, 0)},  // drawn, inside the clip box
        {39, 69, RGB(255, 0, 0)},
        {45, 50, RGB(0, 0, 255)},  // not drawn: the target's background colour
        {10, 50, RGB(255, 255, 255)},  // drawn, but outside the clip box
        {25, 80, RGB(255, 255, 255)},
    };
    ::SelectClipRgn(target.m_dc.m_hDC, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(::GetPixel(target.m_dc.m_hDC, c.x, c.y), c.cr) << c.x << "," << c.y;
}

TEST(OffscreenDC, WithoutATargetDrawsNothingAndLeavesNothing) {
    const DWORD nBefore = GdiObjects();
    {
        COffscreenDC dc(nullptr);
        EXPECT_EQ(dc.m_hDC, nullptr);
        dc.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
    }
    EXPECT_EQ(GdiObjects(), nBefore);
}

// A kept bitmap is reused while it holds the area and remade when it does not; what an
// earlier paint left in it never reaches the target.
TEST(OffscreenDC, AKeptBitmapIsReusedWhileLargeEnough) {
    Target target;
    ::SetBkColor(target.m_dc.m_hDC, RGB(0, 0, 255));
    CBitmap kept;
    HGDIOBJ hFirst = nullptr;
    {
        COffscreenDC dc(&target.m_dc, &kept);
        hFirst = kept.GetSafeHandle();
        ASSERT_NE(hFirst, nullptr);
        dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    }
    EXPECT_EQ(::GetPixel(target.m_dc.m_hDC, 5, 5), RGB(255, 0, 0));
    HRGN hClip = ::CreateRectRgn(0, 0, 20, 20);
    ::SelectClipRgn(target.m_dc.m_hDC, hClip);
    ::DeleteObject(hClip);
    const DWORD nBefore = GdiObjects();
    {
        COffscreenDC dc(&target.m_dc, &kept);  // a smaller area: the same bitmap
        EXPECT_EQ(kept.GetSafeHandle(), hFirst);
    }
    EXPECT_EQ(GdiObjects(), nBefore);
    ::SelectClipRgn(target.m_dc.m_hDC, nullptr);
    EXPECT_EQ(::GetPixel(target.m_dc.m_hDC, 5, 5), RGB(0, 0, 255)) << "the earlier red is not copied again";
    EXPECT_TRUE(kept.DeleteObject()) << "deselected after the paint";
}

// A kept DC is lent to every paint: the same DC each time, its bitmap left selected and
// swapped for a larger one when the area grows, the font a paint chose put back, and the
// GDI count flat over many paints.
TEST(OffscreenDC, AKeptDCServesEveryPaintAndGrowsItsBitmap) {
    Target target;
    HRGN hClip = ::CreateRectRgn(0, 0, 40, 40);
    ::SelectClipRgn(target.m_dc.m_hDC, hClip);
    ::DeleteObject(hClip);
    CBitmap kept;
    CDC keptDC;
    HFONT hFont = static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT));
    {
        COffscreenDC dc(&target.m_dc, &kept, &keptDC);
        dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    }
    ASSERT_NE(keptDC.m_hDC, nullptr);
    const HDC hKept = keptDC.m_hDC;
    const HGDIOBJ hFirstFont = ::GetCurrentObject(hKept, OBJ_FONT);
    EXPECT_EQ(::GetPixel(target.m_dc.m_hDC, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(::GetCurrentObject(hKept, OBJ_BITMAP), kept.GetSafeHandle());
    const HGDIOBJ hSmall = kept.GetSafeHandle();

    ::SelectClipRgn(target.m_dc.m_hDC, nullptr);  // the whole 100 x 100: a larger bitmap
    const DWORD nBefore = GdiObjects();
    for (int i = 0; i < 50; ++i) {
        COffscreenDC dc(&target.m_dc, &kept, &keptDC);
        EXPECT_EQ(dc.m_hDC, hKept);
        dc.SelectObject(hFont);
        dc.FillSolidRect(90, 90, 5, 5, RGB(0, 255, 0));
    }
    EXPECT_EQ(GdiObjects(), nBefore);
    EXPECT_NE(kept.GetSafeHandle(), hSmall);
    EXPECT_EQ(::GetCurrentObject(hKept, OBJ_BITMAP), kept.GetSafeHandle());
    EXPECT_EQ(::GetCurrentObject(hKept, OBJ_FONT), hFirstFont) << "the paint's font is put back";
    EXPECT_EQ(::GetPixel(target.m_dc.m_hDC, 92, 92), RGB(0, 255, 0));
    EXPECT_EQ(keptDC.m_hDC, hKept) << "the DC is the keeper's, not the paint's";
}
