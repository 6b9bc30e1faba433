// A Unicode row is converted to one byte per unit before it is drawn or measured; units that
// do not convert to exactly one byte must not shift the row or leave an earlier row's bytes.
// Run once more in a code page 932 process, where the two ideographs need two bytes each.
#include <gtest/gtest.h>

#include <string>

#include "fileaccess/CFileWindow.h"
#include "framework/CBitmap.h"
#include "framework/CClientDC.h"
#include "framework/ScopedSelection.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/TestScrollWindow.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/modes/CUnicodeMode.h"

namespace {

TEST(UnicodeConversionDbcs, EachUnitGivesOneByteAndNoStaleBytesRemain) {
    testpaths::TempDir dir;
    const std::string path = dir.File("u.txt");
    // Row 0 fills the buffer; row 1 begins with two ideographs.
    ASSERT_TRUE(testpaths::WriteFileBytes(path, testtext::Utf16Bytes(u"WXYZ\r\n\x65E5\x672C" u"ab")));
    TestScrollWindow wnd;
    CBFViewCtrl ctrl;
    ctrl.m_hWnd = wnd.Handle();
    CFileWindow file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.m_wBomSize = 2;
    CUnicodeMode mode(&ctrl, &file);
    mode.m_nLineHeight = 16;
    mode.m_nVisibleLines = 2;
    ASSERT_EQ(0u, mode.LoadLines(nullptr, 0, 0));
    ASSERT_EQ(1u, mode.m_nLastLine);

    CClientDC screen(&ctrl);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 200, 40));
    {
        ScopedSelection sel(mem, bmp.GetSafeHandle());
        mode.Draw(&mem, 0);
    }
    EXPECT_EQ("??ab", std::string(mode.m_szLine, 4));
    ctrl.m_hWnd = nullptr;
}

}  // namespace
