// The display modes' shared operations on a real file window and a real window with scroll
// bars: scroll ranges and box, selection, colours, and the line table at its edges.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fileaccess/CFileWindow.h"
#include "tests/support/FileWindowProbe.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestScrollWindow.h"
#include "tests/support/ViewModeProbe.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/ScrollMapping.h"
#include "viewer/modes/ViewSettings.h"

namespace {

// ASCII lines with a hit test that answers a chosen offset in the view, and a guard after
// the table that a write beyond its last row would reach.
class ProbeMode : public CAsciiMode {
public:
    ProbeMode(CBFViewCtrl* pCtrl, CFileWindow* pFile, const ViewSettings* pSettings)
        : CAsciiMode(pCtrl, pFile, 0, pSettings) {
        std::memset(m_guard, 0xA5, sizeof m_guard);
    }
    const BYTE* HitTest(UINT nLine, int x) override {
        m_lineAsked.push_back(nLine);
        return m_nHit < 0 ? nullptr : m_pFile->View() + m_nHit;
    }
    bool GuardIntact() const {
        for (unsigned char b : m_guard)
            if (b != 0xA5) return false;
        return true;
    }

    // Answers LoadLines as its fresh-view step does: the table rebuilt from the data start of a
    // new view at the same place, and 0.
    UINT LoadLines(const BYTE* pStart, UINT nIndex, UINT nCount) override {
        if (!m_bRebuildOnLoad) return CAsciiMode::LoadLines(pStart, nIndex, nCount);
        SlideAndReset(m_pFile->ViewStart());
        AppendLines(DataStart(), 0, m_nVisibleLines);
        return 0;
    }

    LONGLONG m_nHit = -1;
    bool m_bRebuildOnLoad = false;
    std::vector<UINT> m_lineAsked;
    unsigned char m_guard[256];
};

// Lines of 99 characters and LF, numbered so that each is unique.
std::string NumberedLines(int nCount, bool bFinalLF = true) {
    std::string s;
    for (int i = 0; i < nCount; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        line.resize(99, 'x');
        s += line;
        if (bFinalLF || i + 1 < nCount) s += '\n';
    }
    return s;
}

class ViewModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_wnd.Handle());
        m_ctrl.m_hWnd = m_wnd.Handle();
    }
    void TearDown() override {
        if (m_mode) {
            EXPECT_TRUE(m_mode->GuardIntact());
            EXPECT_LT(m_mode->FirstLine(), MAX_LINES);
            EXPECT_LT(m_mode->LastLine(), MAX_LINES);
            EXPECT_LT(m_mode->TopLine(), MAX_LINES);
        }
        m_ctrl.m_hWnd = nullptr;
    }

    // Opens the file as the control does and fills the first page.
    void OpenFile(const std::string& path, UINT nVisible = 30) {
        ASSERT_TRUE(m_file.Open(path.c_str()));
        m_settings.SetMetrics(16, 0);
        m_mode.reset(new ProbeMode(&m_ctrl, &m_file, &m_settings));
        m_mode->SetVisibleLines(nVisible);
        ASSERT_NE(LINES_NOT_FOUND, m_mode->LoadLines(nullptr, 0, 0));
    }
    void OpenBytes(const std::string& bytes, UINT nVisible = 30) {
        const std::string path = m_dir.File("f.txt");
        ASSERT_TRUE(testpaths::WriteFileBytes(path, bytes));
        OpenFile(path, nVisible);
    }

    LONGLONG RowOffset(UINT i) const { return m_mode->DataToPos(m_mode->Row(i).pStart) - 1; }
    std::string RowText(UINT i) const {
        const LINEINFO& r = m_mode->Row(i);
        return r.pStart ? std::string(reinterpret_cast<const char*>(r.pStart), r.nLength) : std::string();
    }
    std::string TopText() const { return RowText(m_mode->TopLine()); }
    bool TableEmpty() const { return !m_mode->Row(m_mode->FirstLine()).pStart; }
    // The byte at position nPos is in the top row's text or is its line end.
    void ExpectTopHolds(LONGLONG nPos) const {
        ASSERT_FALSE(TableEmpty());
        const LONGLONG nOffset = nPos - 1, nTop = RowOffset(m_mode->TopLine());
        EXPECT_LE(nTop, nOffset);
        EXPECT_LE(nOffset, nTop + m_mode->Row(m_mode->TopLine()).nLength) << "top row at " << nTop;
    }

    testpaths::TempDir m_dir;
    TestScrollWindow m_wnd;
    CBFViewCtrl m_ctrl;
    CFileWindow m_file;
    ViewSettings m_settings;
    std::unique_ptr<ProbeMode> m_mode;
};

// ---- scroll bars ----

struct RangeCase {
    const char* name;
    LONGLONG nSize;        // 0: use text
    const char* text;
    int nExpectedRange;
};

class ScrollRangeTest : public ViewModeTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ScrollRangeTest, VerticalRangeFollowsFileSizeAndFit) {
    const RangeCase& c = GetParam();
    if (c.nSize) {
        // Zeros: ASCII cuts them into 2048-byte lines, far more than fit.
        const std::string path = m_dir.File("big.bin");
        ASSERT_TRUE(testpaths::WriteSparseFile(path, c.nSize, {}));
        OpenFile(path);
    } else {
        OpenBytes(c.text);
    }
    // The horizontal bar is the control's, from the rows' widths: the mode leaves it as it was.
    ::SetScrollRange(m_wnd.Handle(), SB_HORZ, 0, 77, FALSE);
    ASSERT_TRUE(m_mode->SetScrollRanges());
    EXPECT_EQ(static_cast<UINT>(c.nExpectedRange), m_mode->ScrollRange());
    const SCROLLINFO v = m_wnd.Info(SB_VERT);
    EXPECT_EQ(0, v.nMin);
    EXPECT_EQ(c.nExpectedRange, v.nMax);
    EXPECT_EQ(77, m_wnd.Info(SB_HORZ).nMax);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScrollRangeTest,
    ::testing::Values(RangeCase{"all_lines_fit", 0, "one\ntwo\r\nthree\rfour\n", 0},
                      // Its only line begins the view but is not marked as the last line.
                      RangeCase{"one_line", 0, "a single line", 1000},
                      RangeCase{"ten_mib", 10485760, nullptr, 1000},
                      RangeCase{"ten_mib_and_one", 10485761, nullptr, 10000}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

TEST_F(ViewModeTest, ScrollBoxIsAtZeroOnTopAndAtTheRangeWithTheLastLineOnScreen) {
    OpenBytes(NumberedLines(3000));  // about 300 KB: more than one view
    ASSERT_TRUE(m_mode->SetScrollRanges());
    ASSERT_EQ(1000u, m_mode->ScrollRange());

    ASSERT_TRUE(m_mode->UpdateScrollPos());
    EXPECT_EQ(0, m_wnd.Info(SB_VERT).nPos);

    // In between, the box follows the place shown, in both halves of the file.
    for (UINT nPos : {250u, 750u}) {
        ASSERT_TRUE(m_mode->ScrollToThumb(nPos));
        ASSERT_TRUE(m_mode->UpdateScrollPos());
        EXPECT_NEAR(static_cast<int>(nPos), m_wnd.Info(SB_VERT).nPos, 10) << nPos;
    }

    ASSERT_TRUE(m_mode->ScrollToBottom());
    ASSERT_TRUE(m_mode->UpdateScrollPos());
    EXPECT_EQ(1000, m_wnd.Info(SB_VERT).nPos);
}

TEST_F(ViewModeTest, ScrollBoxIsLeftAloneWithASingleRow) {
    OpenBytes("a single line");
    ASSERT_TRUE(m_mode->SetScrollRanges());
    m_ctrl.SetScrollPos(SB_VERT, 7, FALSE);
    EXPECT_FALSE(m_mode->UpdateScrollPos());
    EXPECT_EQ(7, m_wnd.Info(SB_VERT).nPos);
}

TEST_F(ViewModeTest, WithoutAControlTheScrollBarsAreNotTouched) {
    OpenBytes(NumberedLines(100));
    ViewModeProbe::Ctrl(*m_mode) = nullptr;
    EXPECT_FALSE(m_mode->SetScrollRanges());
    EXPECT_FALSE(m_mode->UpdateScrollPos());
    CPoint pt(10, 10);
    EXPECT_EQ(nullptr, m_mode->PointToData(pt));
}

// ---- selection ----

struct SelectionCase {
    const char* name;
    LONGLONG nStart, nEnd;  // offsets; nEnd -1 selects to the end
    BOOL bResult;
    LONGLONG nSelStart, nSelEnd;  // positions afterwards
};

class SetSelectionTest : public ViewModeTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SetSelectionTest, SelectsOrClears) {
    const SelectionCase& c = GetParam();
    OpenBytes(std::string(100, 'z'));  // n = 100
    ViewModeProbe::SelStart(*m_mode) = 7;           // an earlier selection that a failure must clear
    ViewModeProbe::SelEnd(*m_mode) = 9;
    EXPECT_EQ(c.bResult, m_mode->SetSelection(c.nStart, c.nEnd));
    EXPECT_EQ(c.nSelStart, m_mode->SelStart());
    EXPECT_EQ(c.nSelEnd, m_mode->SelEnd());
    EXPECT_EQ(c.bResult, m_mode->HasSelection());
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SetSelectionTest,
    ::testing::Values(SelectionCase{"select_all", 0, -1, TRUE, 1, 101},
                      SelectionCase{"middle", 2, 5, TRUE, 3, 6},
                      SelectionCase{"last_byte", 99, 100, TRUE, 100, 101},
                      SelectionCase{"start_at_size", 100, -1, FALSE, 0, 0},
                      SelectionCase{"negative_start", -1, 5, FALSE, 0, 0},
                      SelectionCase{"end_beyond_size", 0, 101, FALSE, 0, 0}),
    [](const ::testing::TestParamInfo<SelectionCase>& i) { return std::string(i.param.name); });

TEST_F(ViewModeTest, DraggingBackPastThePressPointKeepsItAsTheEnd) {
    OpenBytes(NumberedLines(10));
    CPoint pt(40, 20);
    m_mode->m_nHit = 10;  // position 11
    m_mode->BeginSelection(pt);
    m_mode->m_nHit = 5;
    m_mode->ExtendSelection(pt);
    EXPECT_EQ(6, m_mode->SelStart());
    EXPECT_EQ(11, m_mode->SelEnd());
    m_mode->m_nHit = 3;
    m_mode->ExtendSelection(pt);
    m_mode->EndSelection(pt);
    EXPECT_EQ(4, m_mode->SelStart());
    EXPECT_EQ(11, m_mode->SelEnd());
    EXPECT_TRUE(m_mode->HasSelection());
}

TEST_F(ViewModeTest, DraggingForwardsMovesTheEnd) {
    OpenBytes(NumberedLines(10));
    CPoint pt(40, 20);
    m_mode->m_nHit = 10;
    m_mode->BeginSelection(pt);
    m_mode->m_nHit = 20;
    m_mode->ExtendSelection(pt);
    m_mode->EndSelection(pt);
    EXPECT_EQ(11, m_mode->SelStart());
    EXPECT_EQ(21, m_mode->SelEnd());
}

TEST_F(ViewModeTest, PressAndReleaseOnOneCharacterLeaveNoSelection) {
    OpenBytes(NumberedLines(10));
    for (bool bDragInPlace : {false, true}) {
        CPoint pt(40, 20);
        m_mode->m_nHit = 10;
        m_mode->BeginSelection(pt);
        if (bDragInPlace) m_mode->ExtendSelection(pt);
        m_mode->EndSelection(pt);
        EXPECT_FALSE(m_mode->HasSelection()) << bDragInPlace;
        EXPECT_EQ(0, m_mode->SelStart());
        EXPECT_EQ(0, m_mode->SelEnd());
    }
}

TEST_F(ViewModeTest, PointToDataMapsRowsAndStaysInsideTheTable) {
    OpenBytes(NumberedLines(100));
    ViewModeProbe::TopLine(*m_mode) = 3;
    m_mode->m_nHit = 0;

    CPoint above(10, -40);  // above the client area: the top row, and the point is moved
    EXPECT_NE(nullptr, m_mode->PointToData(above));
    EXPECT_EQ(0, above.y);
    CPoint second(10, 16 + 15);
    m_mode->PointToData(second);
    ASSERT_EQ(2u, m_mode->m_lineAsked.size());
    EXPECT_EQ(3u, m_mode->m_lineAsked[0]);
    EXPECT_EQ(4u, m_mode->m_lineAsked[1]);

    // A row beyond the table is empty; no hit test is asked for it.
    CPoint below(10, INT_MAX);
    EXPECT_EQ(nullptr, m_mode->PointToData(below));
    EXPECT_EQ(2u, m_mode->m_lineAsked.size());

    // No line height yet: no row can be computed.
    m_settings.SetMetrics(0, 0);
    CPoint any(10, 20);
    EXPECT_EQ(nullptr, m_mode->PointToData(any));
}

// ---- colours ----

TEST_F(ViewModeTest, ColoursByNumberAndUnchangedByAllBitsSet) {
    OpenBytes("x");
    EXPECT_EQ(0x000000u, m_mode->GetColor(1));
    EXPECT_EQ(0xC0C0C0u, m_mode->GetColor(2));
    EXPECT_EQ(0xFFFFFFu, m_mode->GetColor(3));
    EXPECT_EQ(0x000000u, m_mode->GetColor(4));
    EXPECT_EQ(0xFFFFFFFFu, m_mode->GetColor(0));
    EXPECT_EQ(0xFFFFFFFFu, m_mode->GetColor(5));

    m_settings.SetColors(0xFFFFFFFF, 0x123456, 0xFFFFFFFF, 0x654321);
    EXPECT_EQ(0x000000u, m_mode->GetColor(1));
    EXPECT_EQ(0x123456u, m_mode->GetColor(2));
    EXPECT_EQ(0xFFFFFFu, m_mode->GetColor(3));
    EXPECT_EQ(0x654321u, m_mode->GetColor(4));
}

// ---- line table at its edges ----

TEST_F(ViewModeTest, ThumbWithoutARangeChangesNothing) {
    OpenBytes(NumberedLines(3000));
    ViewModeProbe::ScrollRange(*m_mode) = 0;
    ViewModeProbe::TopLine(*m_mode) = 4;
    LINEINFO before[MAX_LINES];
    std::memcpy(before, &m_mode->Row(0), sizeof before);
    EXPECT_FALSE(m_mode->ScrollToThumb(0));
    EXPECT_FALSE(m_mode->ScrollToThumb(500));
    EXPECT_EQ(0, std::memcmp(before, &m_mode->Row(0), sizeof before));
    EXPECT_EQ(4u, m_mode->TopLine());
}

TEST_F(ViewModeTest, ShiftRowsDownKeepsTheRowsInOrderAndTheTopInTheTable) {
    OpenBytes(NumberedLines(100));
    const UINT nLast = m_mode->LastLine();
    ViewModeProbe::TopLine(*m_mode) = 5;
    const std::string top = TopText();

    // Rows that already start below row 0 move as a block.
    m_mode->ShiftRowsDown(10);
    m_mode->ShiftRowsDown(7);
    EXPECT_EQ(17u, m_mode->FirstLine());
    EXPECT_EQ(nLast + 17, m_mode->LastLine());
    EXPECT_EQ(top, TopText());
    for (UINT i = m_mode->FirstLine(); i <= m_mode->LastLine(); ++i)
        EXPECT_EQ(static_cast<LONGLONG>(i - 17) * 100, RowOffset(i)) << i;
    for (UINT i = 0; i < m_mode->FirstLine(); ++i) EXPECT_EQ(nullptr, m_mode->Row(i).pStart) << i;

    // However far, the top row is kept; the rows pushed past the last row are dropped.
    m_mode->ShiftRowsDown(100000);
    EXPECT_EQ(MAX_LINES - 1, m_mode->TopLine());
    EXPECT_EQ(MAX_LINES - 1, m_mode->LastLine());
    EXPECT_EQ(top, TopText());
}

TEST_F(ViewModeTest, RowsAskedForBeyondTheTableStayInsideIt) {
    OpenBytes(NumberedLines(2000, false));
    EXPECT_NE(LINES_NOT_FOUND, m_mode->LoadLines(nullptr, 395, 100));
    EXPECT_NE(LINES_NOT_FOUND, m_mode->AppendLines(nullptr, 390, 0xFFFFFFF0u));
    m_mode->LoadLinesBefore(nullptr, 5000, 30, FALSE);
    // More visible rows than the table holds.
    m_mode->SetVisibleLines(300);
    m_mode->UpdateScrollPos();
    EXPECT_TRUE(m_mode->ScrollToBottom());
    m_mode->UpdateScrollPos();
    EXPECT_EQ(0u, RowText(m_mode->LastLine()).rfind("line 1999 ", 0));
    m_mode->PageUp();
    m_mode->PageDown();
    // The checks on the guard and the indices run at the end of every test.
}

// A single row (the last line, reached by position) gets the lines before it above it.
TEST_F(ViewModeTest, LineUpFromASingleRowShowsTheLineBefore) {
    OpenBytes(NumberedLines(200, false));
    ASSERT_TRUE(m_mode->ScrollToPosition(m_file.FileSize()));
    ASSERT_EQ(m_mode->FirstLine(), m_mode->LastLine());
    ASSERT_EQ(199 * 100, RowOffset(m_mode->TopLine()));

    ASSERT_TRUE(m_mode->LineUp());
    EXPECT_EQ(198 * 100, RowOffset(m_mode->TopLine()));
    EXPECT_EQ(199 * 100, RowOffset(m_mode->TopLine() + 1));
    EXPECT_EQ(m_mode->TopLine() + 1, m_mode->LastLine());
}

// The end of the range is the last byte even where (size / range) × range rounds below it,
// as it does for this size in this build's floating point.
TEST_F(ViewModeTest, ThumbAtTheEndShowsTheLastLine) {
    const LONGLONG nSize = 10485761;
    const std::string tail = "next to last\nthe last line";
    const std::string path = m_dir.File("big.bin");
    ASSERT_TRUE(testpaths::WriteSparseFile(path, nSize, {{nSize - static_cast<LONGLONG>(tail.size()), tail}}));
    OpenFile(path);
    ASSERT_TRUE(m_mode->SetScrollRanges());
    ASSERT_EQ(10000u, m_mode->ScrollRange());

    ASSERT_TRUE(m_mode->ScrollToThumb(10000));
    EXPECT_EQ("the last line", RowText(m_mode->LastLine()));
    EXPECT_TRUE(m_mode->Row(m_mode->LastLine()).wFlags & LF_LASTLINE);
}

// In the upper half the lines before the place fill the screen; that place may be the last
// byte before a view that begins on an allocation boundary.
TEST_F(ViewModeTest, ThumbInTheUpperHalfAtAnAllocationBoundary) {
    OpenBytes(NumberedLines(20480));  // 2,048,000 bytes: 2048 bytes per step of a 1000 range
    ASSERT_TRUE(m_mode->SetScrollRanges());
    ASSERT_EQ(1000u, m_mode->ScrollRange());

    // 512 × 2048 = 1,048,576 = 16 × 65,536: the byte at offset 1,048,575, in line 10485.
    ASSERT_TRUE(m_mode->ScrollToThumb(512));
    EXPECT_EQ(10484 * 100, RowOffset(m_mode->LastLine()));
    EXPECT_EQ(m_mode->FirstLine(), m_mode->TopLine());
    EXPECT_EQ(30u, m_mode->LastLine() - m_mode->FirstLine() + 1);
}

// After a jump to the first byte of a later view, inside a stretch without line ends, the
// table begins at that view's data start; the top of the file is still the file's first line.
TEST_F(ViewModeTest, ScrollToTopFromALaterViewGoesToTheFileStart) {
    const std::string path = m_dir.File("holes.bin");
    ASSERT_TRUE(testpaths::WriteSparseFile(path, 3 * 1024 * 1024, {{0, "first line\nsecond line\n"}}));
    OpenFile(path);
    ASSERT_TRUE(m_mode->ScrollToPosition(1024 * 1024 + 1));
    ASSERT_EQ(1024 * 1024, m_file.ViewStart());
    ASSERT_TRUE(m_mode->Row(m_mode->FirstLine()).wFlags & LF_VIEWSTART);

    ASSERT_TRUE(m_mode->ScrollToTop());
    EXPECT_EQ(0, m_file.ViewStart());
    EXPECT_EQ("first line", TopText());
    EXPECT_TRUE(m_mode->Row(m_mode->TopLine()).wFlags & LF_FIRSTLINE);
    EXPECT_FALSE(m_mode->LineUp());
}

TEST_F(ViewModeTest, MovesOnTheFirstAndLastPage) {
    OpenBytes(NumberedLines(100, false));
    EXPECT_FALSE(m_mode->LineUp()) << "the first line is at the top";
    EXPECT_TRUE(m_mode->PageDown());
    EXPECT_EQ(29 * 100, RowOffset(m_mode->TopLine()));
    EXPECT_TRUE(m_mode->PageUp());
    EXPECT_EQ(0, RowOffset(m_mode->TopLine()));

    // The last line stops on the last fully visible row, by lines as by the jump.
    while (m_mode->LineDown()) {}
    EXPECT_EQ(99 * 100, RowOffset(m_mode->LastLine()));
    EXPECT_EQ(m_mode->TopLine() + 28, m_mode->LastLine());
    EXPECT_FALSE(m_mode->ScrollToBottom()) << "the end is on screen";
    ASSERT_TRUE(m_mode->ScrollToTop());
    ASSERT_TRUE(m_mode->ScrollToBottom());
    EXPECT_EQ(99 * 100, RowOffset(m_mode->LastLine()));
    EXPECT_EQ(m_mode->TopLine() + 28, m_mode->LastLine());

    m_mode->SetVisibleLines(1);
    const UINT nTop = m_mode->TopLine();
    EXPECT_FALSE(m_mode->PageDown());
    EXPECT_FALSE(m_mode->PageUp());
    EXPECT_EQ(nTop, m_mode->TopLine());
}

// With no view left (a slide that failed), positions and addresses do not convert.
TEST_F(ViewModeTest, PositionsNeedAView) {
    OpenBytes("abc");
    EXPECT_EQ(1, m_mode->DataToPos(m_file.View()));
    EXPECT_EQ(4, m_mode->DataToPos(m_file.View() + 3));
    EXPECT_EQ(-1, m_mode->DataToPos(m_file.View() + 4));
    EXPECT_EQ(m_file.View() + 3, m_mode->PosToData(4));
    EXPECT_EQ(nullptr, m_mode->PosToData(5));
    EXPECT_EQ(nullptr, m_mode->PosToData(0));

    const BYTE* pView = m_file.View();
    FileWindowProbe::View(m_file) = nullptr;  // as SlideTo leaves it when mapping fails
    EXPECT_EQ(-1, m_mode->DataToPos(nullptr));
    EXPECT_EQ(nullptr, m_mode->PosToData(1));
    EXPECT_EQ(nullptr, m_mode->DataStart());
    EXPECT_EQ(nullptr, m_mode->ViewEnd());
    FileWindowProbe::View(m_file) = pView;
}

// ---- jumps show the place asked for ----

// The position just past a view is not in it, though PosToData maps the view end: the jump
// slides first. 10 windows + 15 bytes put the thumb 100 of 1000 just there.
TEST_F(ViewModeTest, JumpsToTheFirstBytePastTheViewShowItsLine) {
    const LONGLONG nWindow = m_file.WindowSize();
    const LONGLONG nSize = 10 * nWindow + 15;
    std::string text = NumberedLines(static_cast<int>(nSize / 100));
    text.resize(static_cast<size_t>(nSize), 'z');
    OpenBytes(text);
    ASSERT_TRUE(m_mode->SetScrollRanges());
    ASSERT_EQ(1000u, m_mode->ScrollRange());
    const LONGLONG nPast = nWindow + 1;
    ASSERT_EQ(nPast, ScrollMapping::PositionForThumb(100, nSize, 1000));

    for (bool bThumb : {true, false}) {
        SCOPED_TRACE(bThumb ? "thumb" : "position");
        ASSERT_TRUE(m_mode->ScrollToTop());
        ASSERT_EQ(0, m_file.ViewStart());
        ASSERT_EQ(nWindow, static_cast<LONGLONG>(m_file.ViewLength()));
        EXPECT_TRUE(bThumb ? m_mode->ScrollToThumb(100) : m_mode->ScrollToPosition(nPast));
        ExpectTopHolds(nPast);
    }
}

// The last byte of the view lies in a line that goes on in the next part of the file.
TEST_F(ViewModeTest, JumpsIntoALineThatRunsPastTheViewShowIt) {
    const LONGLONG nWindow = m_file.WindowSize();
    ASSERT_NE(0, nWindow % 100) << "the view must end inside a line";
    const LONGLONG nSize = 10 * nWindow + 5;
    std::string text = NumberedLines(static_cast<int>(nSize / 100));
    text.resize(static_cast<size_t>(nSize), 'z');
    OpenBytes(text);
    ASSERT_TRUE(m_mode->SetScrollRanges());
    ASSERT_EQ(nWindow, ScrollMapping::PositionForThumb(100, nSize, 1000));

    for (bool bThumb : {true, false}) {
        SCOPED_TRACE(bThumb ? "thumb" : "position");
        ASSERT_TRUE(m_mode->ScrollToTop());
        ASSERT_EQ(nWindow, static_cast<LONGLONG>(m_file.ViewLength()));
        EXPECT_TRUE(bThumb ? m_mode->ScrollToThumb(100) : m_mode->ScrollToPosition(nWindow));
        ExpectTopHolds(nWindow);
        EXPECT_EQ(0u, TopText().rfind("line " + std::to_string((nWindow - 1) / 100) + " ", 0));
    }
}

// A jump onto a line end shows the line after it: after a CR LF that line begins after the LF.
// At the end of the file there is no line after it, and the jump shows the line it ends.
TEST_F(ViewModeTest, JumpsOntoALineEndShowTheLineAfterIt) {
    OpenBytes("first\r\nsecond\r\nthird\r\n");
    struct Case {
        LONGLONG nPos;
        const char* top;
    } const cases[] = {{6, "second"}, {7, "second"}, {14, "third"}, {21, "third"}, {22, "third"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_mode->ScrollToPosition(c.nPos)) << c.nPos;
        EXPECT_EQ(c.top, TopText()) << c.nPos;
    }
}

// A jump into a line longer than the line limit starts at the piece that holds the place.
TEST_F(ViewModeTest, JumpsIntoALongLineShowThePieceThatHoldsThePlace) {
    OpenBytes("short\n" + std::string(10000, 'x') + "\nlast\n");
    ASSERT_TRUE(m_mode->ScrollToPosition(6 + 8000));
    EXPECT_EQ(6 + 3 * 2048, RowOffset(m_mode->TopLine()));
    EXPECT_EQ(2048u, m_mode->Row(m_mode->TopLine()).nLength);
    ASSERT_TRUE(m_mode->LineUp());
    EXPECT_EQ(6 + 2 * 2048, RowOffset(m_mode->TopLine()));
}

// ---- LineDown and what LoadLines answers ----

// Holds the file window's mapping away, so that every slide fails as a refused mapping does.
class MappingRefused {
public:
    explicit MappingRefused(CFileWindow& fw) : m_fw(fw), m_hMapping(FileWindowProbe::Mapping(fw)) {
        FileWindowProbe::Mapping(fw) = nullptr;
    }
    ~MappingRefused() { FileWindowProbe::Mapping(m_fw) = m_hMapping; }
    MappingRefused(const MappingRefused&) = delete;
    MappingRefused& operator=(const MappingRefused&) = delete;

private:
    CFileWindow& m_fw;
    HANDLE m_hMapping;
};

TEST_F(ViewModeTest, LineDownWhoseSlideFailsReportsNoMove) {
    OpenBytes(NumberedLines(5000));  // 500,000 bytes: more than one view
    // Two pages of lines that end just before the line across the view end, then down to
    // the last page of them: the next line down needs a slide.
    const LONGLONG nFirst = m_file.WindowSize() / 100 - 62;
    ASSERT_TRUE(m_mode->ScrollToPosition(nFirst * 100 + 1));
    ASSERT_EQ(60u, m_mode->LastLine());
    while (m_mode->LastLine() - m_mode->TopLine() > m_mode->VisibleLines() - 1) ASSERT_TRUE(m_mode->LineDown());

    MappingRefused refused(m_file);
    EXPECT_FALSE(m_mode->LineDown());
    EXPECT_TRUE(TableEmpty()) << "rows of the lost view are kept";
    EXPECT_EQ(0u, m_mode->TopLine());
}

// A LoadLines that rebuilt a fresh view answers 0: the move shows the new table.
TEST_F(ViewModeTest, LineDownAfterAFreshViewShowsIt) {
    OpenBytes(NumberedLines(5000));
    ASSERT_TRUE(m_mode->ScrollToPosition(300000));
    ASSERT_GT(m_file.ViewStart(), 0);
    while (m_mode->LastLine() - m_mode->TopLine() > m_mode->VisibleLines() - 1) ASSERT_TRUE(m_mode->LineDown());

    m_mode->m_bRebuildOnLoad = true;
    EXPECT_TRUE(m_mode->LineDown());
    EXPECT_FALSE(TableEmpty());
    EXPECT_GE(m_mode->TopLine(), m_mode->FirstLine());
    EXPECT_LE(m_mode->TopLine(), m_mode->LastLine());
    EXPECT_EQ(m_mode->DataStart(), m_mode->Row(m_mode->TopLine()).pStart);
}

// ---- Unicode and binary jumps ----

// The signature is no text: a place inside it shows the first line.
TEST_F(ViewModeTest, UnicodeJumpIntoTheSignatureShowsTheFirstLine) {
    const std::string path = m_dir.File("u.txt");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, std::string("\xFF\xFE" "A\0\n\0B\0", 8)));
    ASSERT_TRUE(m_file.Open(path.c_str()));
    CUnicodeMode mode(&m_ctrl, &m_file, 2);
    mode.SetVisibleLines(30);
    for (LONGLONG nPos : {1, 2}) {
        ASSERT_TRUE(mode.ScrollToPosition(nPos)) << nPos;
        EXPECT_EQ(m_file.View() + 2, mode.Row(mode.TopLine()).pStart) << nPos;
        EXPECT_TRUE(mode.Row(mode.TopLine()).wFlags & LF_FIRSTLINE) << nPos;
    }
}

// Rows begin at multiples of the line length from the file's start, whichever way they were
// found: after a jump into a view that does not begin on that grid, a LineUp adds a row that
// ends where the top row begins.
TEST_F(ViewModeTest, BinaryRowsShareOneGridAfterAJump) {
    std::string bytes(2 * 1024 * 1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    const std::string path = m_dir.File("b.bin");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, bytes));
    ASSERT_TRUE(m_file.Open(path.c_str()));
    CBinaryMode mode(&m_ctrl, &m_file);
    mode.SetBytesPerLine(80);
    mode.SetVisibleLines(30);
    ASSERT_NE(LINES_NOT_FOUND, mode.LoadLines(nullptr, 0, 0));
    ASSERT_TRUE(mode.SetScrollRanges());

    for (UINT nThumb : {300u, 700u}) {
        SCOPED_TRACE(nThumb);
        ASSERT_TRUE(mode.ScrollToThumb(nThumb));
        ASSERT_NE(0, m_file.ViewStart() % 80) << "the view must begin off the grid";
        ASSERT_TRUE(mode.LineUp());
        for (UINT i = mode.FirstLine(); i <= mode.LastLine(); ++i) {
            const LINEINFO& r = mode.Row(i);
            ASSERT_TRUE(r.pStart) << i;
            EXPECT_EQ(0, (mode.DataToPos(r.pStart) - 1) % 80) << "row " << i;
            if (i < mode.LastLine()) {
                EXPECT_EQ(r.pStart + r.nLength, mode.Row(i + 1).pStart) << "row " << i;
            }
        }
    }
}

}  // namespace
