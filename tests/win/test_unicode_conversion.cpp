// A UTF-16 row reaches the screen as its own units whatever the ANSI code page: drawn in
// this process's code page and once more in a code page 932 process, where an ANSI detour
// would turn each ideograph into two bytes and a Greek letter into "?".
#include <gtest/gtest.h>

#include <string>

#include "fileaccess/CFileWindow.h"
#include "framework/CBitmap.h"
#include "framework/CClientDC.h"
#include "framework/CFont.h"
#include "framework/ScopedSelection.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/TestScrollWindow.h"
#include "tests/support/ViewModeProbe.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/ViewSettings.h"

namespace {

std::vector<COLORREF> Pixels(CDC& dc, int cx, int cy) {
    std::vector<COLORREF> v;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) v.push_back(::GetPixel(dc.m_hDC, x, y));
    return v;
}

TEST(UnicodeConversionDbcs, RowsDrawTheirUnitsInAnyCodePage) {
    testpaths::TempDir dir;
    const std::string path = dir.File("u.txt");
    const std::u16string row = u"\u65E5\u672C\u0391\u03B8ab";
    ASSERT_TRUE(testpaths::WriteFileBytes(path, testtext::Utf16Bytes(u"WXYZ\r\n" + row)));
    TestScrollWindow wnd;
    CBFViewCtrl ctrl;
    ctrl.m_hWnd = wnd.Handle();
    CFileWindow file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ViewSettings settings;
    settings.SetMetrics(16, 0);
    CUnicodeMode mode(&ctrl, &file, 2, &settings);
    mode.SetVisibleLines(2);
    ASSERT_EQ(0u, mode.LoadLines(nullptr, 0, 0));
    ASSERT_EQ(1u, mode.LastLine());
    ViewModeProbe::TopLine(mode) = 1;

    CClientDC screen(&ctrl);
    const int cx = 200, cy = 16;
    CDC mem, ref;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(ref.CreateCompatibleDC(&screen));
    CBitmap bmp, bmpRef;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, cx, cy));
    ASSERT_TRUE(bmpRef.CreateCompatibleBitmap(&screen, cx, cy));
    LOGFONTA lf = {};
    lf.lfHeight = -16;
    lstrcpynA(lf.lfFaceName, "Courier New", LF_FACESIZE);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    ScopedSelection sel(mem, bmp.GetSafeHandle());
    ScopedSelection selRef(ref, bmpRef.GetSafeHandle());
    ScopedSelection selFont(mem, font.GetSafeHandle());
    ScopedSelection selFontRef(ref, font.GetSafeHandle());
    mem.FillSolidRect(0, 0, cx, cy, RGB(0, 255, 255));
    ref.FillSolidRect(0, 0, cx, cy, RGB(0, 255, 255));
    mode.Draw(&mem, 0);
    ref.SetBkMode(OPAQUE);
    ref.SetBkColor(mode.GetColor(2));
    ref.SetTextColor(mode.GetColor(1));
    const std::wstring w(row.begin(), row.end());
    ref.TabbedTextOut(mode.LeftMargin(), 0, w.c_str(), static_cast<int>(w.size()), 0, nullptr, 0);
    EXPECT_EQ(Pixels(ref, cx, cy), Pixels(mem, cx, cy));
    ctrl.m_hWnd = nullptr;
}

}  // namespace
