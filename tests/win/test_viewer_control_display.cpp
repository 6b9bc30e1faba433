// What the viewer control shows: the display type found in a file's first bytes, the
// background painted with the display mode's colours, and white when nothing can be shown.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>

#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CViewMode.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDefaultBack = 0xC0C0C0;

// n bytes of which the first nOther are not text (0x01) and the rest are 'a'.
std::string Mixed(size_t n, size_t nOther) { return std::string(nOther, '\x01') + std::string(n - nOther, 'a'); }

struct DetectCase {
    const char* name;
    std::string bytes;
    short nForced;      // 0: detect
    BOOL bShown;
    short nType;        // m_nDisplayType afterwards
    WORD wBomSize;
};

void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class DetectTest : public ViewerTest, public ::testing::WithParamInterface<DetectCase> {};

}  // namespace

TEST_P(DetectTest, TypeAndSkippedMarkFollowTheFirstBytes) {
    const DetectCase& c = GetParam();
    EXPECT_EQ(OpenBytes(c.bytes, c.nForced), c.bShown);
    EXPECT_EQ(m_ctrl.m_nDisplayType, c.nType);
    EXPECT_EQ(m_ctrl.m_pMode ? m_ctrl.m_pMode->SignatureSize() : 0, c.wBomSize);
    EXPECT_EQ(m_ctrl.m_pMode != nullptr, c.bShown != FALSE);
    EXPECT_EQ(std::string(m_ctrl.m_strFilePath), Path());
    if (!c.bShown) {
        EXPECT_EQ(BackgroundPixel(), kWhite);
        EXPECT_EQ(Pixel(2, 2), kWhite);
        return;
    }
    EXPECT_EQ(BackgroundPixel(), kDefaultBack);
    // The first row begins right after a skipped mark.
    const CViewMode& mode = *m_ctrl.m_pMode;
    EXPECT_EQ(mode.Row(0).pStart, m_ctrl.m_file.View() + c.wBomSize);
    if (c.nType == DISPLAY_BINARY) {
        EXPECT_EQ(static_cast<const CBinaryMode&>(mode).BytesPerLine(), 80);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DetectTest,
    ::testing::Values(
        DetectCase{"utf16le_mark", std::string("\xFF\xFEh\0i\0\n\0", 8), 0, TRUE, DISPLAY_UNICODE, 2},
        // Not shown: no mode, so no signature is skipped (detection's own answer is unit-tested).
        DetectCase{"utf16be_mark", std::string("\xFE\xFF\0h\0i", 6), 0, FALSE, DISPLAY_UNICODE_BE, 0},
        DetectCase{"half_of_500_not_text", Mixed(500, 250), 0, TRUE, DISPLAY_ASCII, 0},
        DetectCase{"more_than_half_not_text", Mixed(500, 251), 0, TRUE, DISPLAY_BINARY, 0},
        // Only the first 500 bytes decide.
        DetectCase{"text_then_binary", Mixed(500, 0) + std::string(2000, '\x02'), 0, TRUE, DISPLAY_ASCII, 0},
        DetectCase{"one_text_byte", "A", 0, TRUE, DISPLAY_ASCII, 0},
        DetectCase{"one_control_byte", "\x01", 0, TRUE, DISPLAY_BINARY, 0},
        DetectCase{"one_high_byte", "\xE9", 0, TRUE, DISPLAY_BINARY, 0},
        DetectCase{"text_controls", "a\tb\r\n\x0B\x0C", 0, TRUE, DISPLAY_ASCII, 0},
        DetectCase{"accented_8bit", "\xE9t\xE9\xE9", 0, TRUE, DISPLAY_BINARY, 0},
        // A forced type: no detection; the mark is skipped only where it stands.
        DetectCase{"forced_unicode_with_mark", std::string("\xFF\xFEh\0", 4), DISPLAY_UNICODE, TRUE, DISPLAY_UNICODE, 2},
        DetectCase{"forced_unicode_without_mark", std::string("h\0i\0", 4), DISPLAY_UNICODE, TRUE, DISPLAY_UNICODE, 0},
        DetectCase{"forced_ascii_shows_the_mark", std::string("\xFF\xFEh\0", 4), DISPLAY_ASCII, TRUE, DISPLAY_ASCII, 0},
        DetectCase{"forced_binary", "text\n", DISPLAY_BINARY, TRUE, DISPLAY_BINARY, 0},
        DetectCase{"forced_big_endian", "text\n", DISPLAY_UNICODE_BE, FALSE, DISPLAY_UNICODE_BE, 0},
        DetectCase{"forced_type_4", "text\n", 4, FALSE, 4, 0}),
    [](const ::testing::TestParamInfo<DetectCase>& i) { return std::string(i.param.name); });

// The file's name counts too: 8-bit text of an .nfo or .diz file is code page 437, which the
// code-page mode shows.
TEST_F(ViewerTest, NfoAndDizTextIsCodePage437) {
    const std::string box = "\xC9\xCD\xCD\xBB\r\n\xBA Demo Quest \xBA\r\n\xC8\xCD\xCD\xBC\r\n";
    const std::pair<const char*, short> cases[] = {
        {"readme.nfo", DISPLAY_OEM437}, {"FILE_ID.DIZ", DISPLAY_OEM437}, {"readme.nfo.txt", DISPLAY_ASCII}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(OpenBytes(box, 0, c.first));
        EXPECT_EQ(m_ctrl.m_nDisplayType, c.second);
        ASSERT_NE(m_ctrl.m_pMode, nullptr);
        EXPECT_EQ(m_ctrl.m_pMode->CodePage(), c.second == DISPLAY_OEM437 ? 437u : UINT{CP_ACP});
        EXPECT_EQ(m_ctrl.m_pMode->Row(0).nLength, 4u);
    }
    ASSERT_TRUE(OpenBytes(box, DISPLAY_OEM437, "forced.dat"));
    EXPECT_EQ(m_ctrl.m_nDisplayType, DISPLAY_OEM437);
    ASSERT_NE(m_ctrl.m_pMode, nullptr);
    EXPECT_EQ(m_ctrl.m_pMode->CodePage(), 437u);
    EXPECT_EQ(m_ctrl.m_pMode->ClipboardFormat(), UINT{CF_UNICODETEXT});
}

class ViewerPaintTest : public ViewerTest {};

TEST_F(ViewerPaintTest, WhiteWithoutADisplayModeAndColoursSetThenHoldForTheFile) {
    EXPECT_EQ(BackgroundPixel(), kWhite);
    EXPECT_EQ(Pixel(1, 1), kWhite);
    // Colours set while nothing is shown wait for the file opened after.
    m_ctrl.SetColors(0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, TRUE);
    EXPECT_EQ(BackgroundPixel(), kWhite);
    ASSERT_TRUE(OpenBytes("text\n"));
    EXPECT_EQ(BackgroundPixel(), static_cast<COLORREF>(0x00FF00));
    EXPECT_EQ(m_ctrl.m_pMode->GetColor(1), static_cast<COLORREF>(0x0000FF));
}

TEST_F(ViewerPaintTest, ColoursHoldAcrossFiles) {
    ASSERT_TRUE(OpenBytes("text\n"));
    m_ctrl.SetColors(0x000080, 0x00A000, 0xFFFFFFFF, 0xFFFFFFFF, TRUE);
    EXPECT_EQ(BackgroundPixel(), static_cast<COLORREF>(0x00A000));
    const CViewMode& mode = *m_ctrl.m_pMode;
    EXPECT_EQ(mode.GetColor(1), static_cast<COLORREF>(0x000080));
    EXPECT_EQ(mode.GetColor(3), static_cast<COLORREF>(0xFFFFFF));  // left unchanged
    EXPECT_EQ(mode.GetColor(4), static_cast<COLORREF>(0x000000));

    // 0xFFFFFFFF keeps the background too.
    m_ctrl.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0x123456, 0xFFFFFFFF, TRUE);
    EXPECT_EQ(BackgroundPixel(), static_cast<COLORREF>(0x00A000));

    ASSERT_TRUE(OpenBytes("other\n", 0, "g.dat"));
    EXPECT_EQ(BackgroundPixel(), static_cast<COLORREF>(0x00A000));
    EXPECT_EQ(m_ctrl.m_pMode->GetColor(1), static_cast<COLORREF>(0x000080));
    EXPECT_EQ(m_ctrl.m_pMode->GetColor(3), static_cast<COLORREF>(0x123456));
}

TEST_F(ViewerPaintTest, AFileThatCannotBeShownLeavesOnlyTheBackground) {
    ASSERT_TRUE(OpenBytes("text\n"));
    m_ctrl.SetColors(0xFFFFFFFF, 0x00A000, 0xFFFFFFFF, 0xFFFFFFFF, TRUE);
    // A missing file closes the one shown.
    EXPECT_FALSE(m_ctrl.OpenFile(CString(Path("missing").c_str()), 0, TRUE));
    EXPECT_EQ(m_ctrl.m_pMode, nullptr);
    EXPECT_EQ(std::string(m_ctrl.m_strFilePath), Path());
    EXPECT_EQ(BackgroundPixel(), kWhite);
    // So does an empty one.
    ASSERT_TRUE(OpenBytes("text\n"));
    EXPECT_FALSE(OpenBytes("", 0, "empty.dat"));
    EXPECT_EQ(m_ctrl.m_pMode, nullptr);
    EXPECT_EQ(BackgroundPixel(), kWhite);
    // And one of big-endian UTF-16, which stays open but is not shown.
    ASSERT_TRUE(OpenBytes("text\n"));
    EXPECT_FALSE(OpenBytes(std::string("\xFE\xFF\0a", 4), 0, "be.dat"));
    EXPECT_EQ(m_ctrl.m_pMode, nullptr);
    EXPECT_EQ(std::string(m_ctrl.m_file.GetPath()), Path("be.dat"));
    EXPECT_EQ(BackgroundPixel(), kWhite);
}

// What the screen shows, with no repaint asked for by the test: a failed opening repaints at
// once, and a control that shows nothing carries no scroll bars.
TEST_F(ViewerPaintTest, AFailedOpeningTakesThePictureAndTheBarsAwayAtOnce) {
    EXPECT_EQ(ScreenPixelsOtherThan(kWhite), 0);
    EXPECT_FALSE(BarShown(SB_VERT));
    EXPECT_FALSE(BarShown(SB_HORZ));
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "a line of text that fills a row\r\n";
    struct {
        const char* name;
        std::string bytes;  // empty with bWrite: an empty file
        bool bWrite;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"big_endian", std::string("\xFE\xFF\0a\0b", 6), true},
    };
    int nFile = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenBytes(longText, 0, "long.txt"));
        m_ctrl.UpdateWindow();
        ASSERT_GT(ScreenPixelsOtherThan(kDefaultBack), 0);
        ASSERT_TRUE(BarShown(SB_VERT));
        const std::string name = "bad" + std::to_string(nFile++) + ".dat";
        if (c.bWrite) ASSERT_TRUE(testpaths::WriteFileBytes(Path(name.c_str()), c.bytes));
        EXPECT_FALSE(m_ctrl.OpenFile(CString(Path(name.c_str()).c_str()), 0, TRUE));
        EXPECT_EQ(ScreenPixelsOtherThan(kWhite), 0);
        EXPECT_FALSE(BarShown(SB_VERT));
        EXPECT_FALSE(BarShown(SB_HORZ));
    }
}

TEST_F(ViewerPaintTest, EraseBackgroundErasesNothing) {
    ASSERT_TRUE(OpenBytes("text\n"));
    HDC hdc = ::GetDC(m_ctrl.m_hWnd);
    EXPECT_EQ(m_ctrl.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc)), TRUE);
    ::ReleaseDC(m_ctrl.m_hWnd, hdc);
}
