// Scrolling the viewer control by its scroll bars, the wheel and the keys, on a file of
// numbered lines: each move is checked by the row shown at the top and by the scroll box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CViewMode.h"

namespace {

constexpr int kLines = 500;

std::string LineText(int i) {
    char buf[16];
    snprintf(buf, sizeof buf, "line %03d", i);
    return buf;
}

std::string NumberedLines() {
    std::string s;
    for (int i = 0; i < kLines; ++i) s += LineText(i) + "\n";
    return s;
}

// The same lines, the first padded with blanks past the window's width, so that there is a
// horizontal bar to move.
std::string NumberedLinesOneWide() {
    const std::string s = NumberedLines();
    return LineText(0) + std::string(120, ' ') + s.substr(LineText(0).size());
}

class ViewerScrollTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(OpenBytes(NumberedLines(), 0, "lines.txt"));
        ASSERT_NE(m_ctrl.m_pMode, nullptr);
        m_nVisible = static_cast<int>(m_ctrl.m_pMode->VisibleLines());
        ASSERT_GT(m_nVisible, 3);
    }
    // True when the message left something to repaint.
    bool Repaints(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        m_ctrl.UpdateWindow();
        m_ctrl.SendMessage(message, wParam, lParam);
        RECT rc = {};
        return ::GetUpdateRect(m_ctrl.m_hWnd, &rc, FALSE) && !::IsRectEmpty(&rc);
    }
    // The posted WM_VSCROLL codes, taken off the queue before anything runs them.
    std::vector<WPARAM> TakePostedVScrolls() {
        std::vector<WPARAM> codes;
        MSG msg;
        while (::PeekMessageA(&msg, m_ctrl.m_hWnd, WM_VSCROLL, WM_VSCROLL, PM_REMOVE))
            codes.push_back(msg.wParam);
        return codes;
    }

    int m_nVisible = 0;
};

}  // namespace

// ---- horizontal bar ----

TEST_F(ViewerScrollTest, HorizontalBarMovesByCharactersAndPagesOf15) {
    ASSERT_TRUE(OpenBytes(NumberedLinesOneWide(), 0, "wide.txt"));
    const SCROLLINFO si = Scroll(SB_HORZ);
    ASSERT_EQ(si.nMin, 0);
    ASSERT_EQ(si.nMax, 150);
    struct {
        int nFrom;
        UINT nCode;
        int nTo;
    } cases[] = {
        {10, SB_PAGELEFT, 0},     {14, SB_PAGELEFT, 0},     {40, SB_PAGELEFT, 25},
        {140, SB_PAGERIGHT, 150}, {135, SB_PAGERIGHT, 150}, {100, SB_PAGERIGHT, 115},
        {0, SB_LINELEFT, 0},      {5, SB_LINELEFT, 4},      {150, SB_LINERIGHT, 150},
        {5, SB_LINERIGHT, 6},     {70, SB_LEFT, 0},         {70, SB_RIGHT, 150},
    };
    for (const auto& c : cases) {
        ::SetScrollPos(m_ctrl.m_hWnd, SB_HORZ, c.nFrom, FALSE);
        EXPECT_TRUE(Repaints(WM_HSCROLL, MAKEWPARAM(c.nCode, 0)));
        EXPECT_EQ(Scroll(SB_HORZ).nPos, c.nTo) << "from " << c.nFrom << " code " << c.nCode;
    }
    ::SetScrollPos(m_ctrl.m_hWnd, SB_HORZ, 33, FALSE);
    EXPECT_FALSE(Repaints(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0)));
    EXPECT_EQ(Scroll(SB_HORZ).nPos, 33);
}

// No bar while every row seen fits the window; one once a wider row has been seen, and it stays.
TEST_F(ViewerScrollTest, HorizontalBarOnlyOnceARowWiderThanTheWindowIsSeen) {
    EXPECT_FALSE(BarShown(SB_HORZ));
    m_ctrl.ScrollToBottom();
    EXPECT_FALSE(BarShown(SB_HORZ));
    EXPECT_EQ(Scroll(SB_HORZ).nMax, 0);

    ASSERT_TRUE(OpenBytes(NumberedLines() + std::string(100, 'w') + "\n", 0, "wide_at_end.txt"));
    EXPECT_FALSE(BarShown(SB_HORZ)) << "the wide row is not loaded yet";
    m_ctrl.ScrollToBottom();
    EXPECT_TRUE(BarShown(SB_HORZ));
    EXPECT_EQ(Scroll(SB_HORZ).nMax, 150) << "the floor of the range";
    m_ctrl.ScrollToTop();
    EXPECT_TRUE(BarShown(SB_HORZ));
}

TEST_F(ViewerScrollTest, HorizontalPositionIsTheFirstColumnDrawn) {
    ASSERT_TRUE(OpenBytes(NumberedLinesOneWide(), 0, "wide.txt"));
    const COLORREF crText = m_ctrl.m_pMode->GetColor(1);
    m_ctrl.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0));
    EXPECT_TRUE(RowHasColour(0, crText));
    // "line 000" has 8 characters: from column 8 on nothing of it is left.
    ::SetScrollPos(m_ctrl.m_hWnd, SB_HORZ, 7, FALSE);
    m_ctrl.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0));
    EXPECT_FALSE(RowHasColour(0, crText));
    m_ctrl.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0));
    EXPECT_TRUE(RowHasColour(0, crText));
}

// ---- vertical bar ----

TEST_F(ViewerScrollTest, VerticalBarCodesMoveTheViewAndPlaceTheBox) {
    struct {
        UINT nCode;
        int nTop;  // file line at the top afterwards, starting from the top of the file
    } cases[] = {
        {SB_LINEDOWN, 1},
        {SB_PAGEDOWN, m_nVisible - 1},  // a page is one line less than the screen
        {SB_LINEUP, 0},                 // already at the top
        {SB_TOP, 0},
    };
    for (const auto& c : cases) {
        m_ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
        m_ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(c.nCode, 0));
        EXPECT_EQ(TopRowText(), LineText(c.nTop)) << "code " << c.nCode;
    }
    m_ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
    EXPECT_EQ(Scroll(SB_VERT).nPos, 0);

    EXPECT_TRUE(Repaints(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0)));
    const CViewMode& mode = *m_ctrl.m_pMode;
    EXPECT_EQ(RowText(mode.TopLine() + m_nVisible - 2), LineText(kLines - 1))
        << "the last line on the last whole row";
    EXPECT_EQ(Scroll(SB_VERT).nPos, Scroll(SB_VERT).nMax);

    m_ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0));
    EXPECT_EQ(TopRowText(), LineText(kLines - m_nVisible + 1 - (m_nVisible - 1)));
    EXPECT_GT(Scroll(SB_VERT).nPos, 0);
    EXPECT_LT(Scroll(SB_VERT).nPos, Scroll(SB_VERT).nMax);
}

TEST_F(ViewerScrollTest, EndScrollChangesNothingAndLeavesTheBox) {
    m_ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    const std::string top = TopRowText();
    ::SetScrollPos(m_ctrl.m_hWnd, SB_VERT, 7, FALSE);
    EXPECT_FALSE(Repaints(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0)));
    EXPECT_EQ(TopRowText(), top);
    EXPECT_EQ(Scroll(SB_VERT).nPos, 7);
    // Any move puts the box back where the view is.
    m_ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
    EXPECT_EQ(Scroll(SB_VERT).nPos, 0);
}

// ---- wheel ----

TEST_F(ViewerScrollTest, WheelPostsOneMessagePerLineOrPage) {
    struct {
        UINT nSetting;
        short nDelta;
        std::vector<WPARAM> posted;
    } cases[] = {
        {3, 120, {SB_LINEUP, SB_LINEUP, SB_LINEUP}},
        {3, -120, {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}},
        {3, 40, {SB_LINEUP}},
        {3, 39, {}},
        {1, 60, {}},  // half a notch
        {1, -240, {SB_LINEDOWN, SB_LINEDOWN}},
        {0, 120, {}},
        {WHEEL_PAGESCROLL, 240, {SB_PAGEUP, SB_PAGEUP}},
        {WHEEL_PAGESCROLL, -120, {SB_PAGEDOWN}},
        {WHEEL_PAGESCROLL, 119, {}},
    };
    PumpMessages();
    for (const auto& c : cases) {
        m_ctrl.m_nWheelScrollLines = c.nSetting;
        m_ctrl.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, c.nDelta), MAKELPARAM(50, 50));
        EXPECT_EQ(TakePostedVScrolls(), c.posted) << "setting " << c.nSetting << " delta " << c.nDelta;
    }
}

TEST_F(ViewerScrollTest, WheelScrollsWhenThePostedMessagesArrive) {
    m_ctrl.m_nWheelScrollLines = 3;
    m_ctrl.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(50, 50));
    EXPECT_EQ(TopRowText(), LineText(0));
    PumpMessages();
    EXPECT_EQ(TopRowText(), LineText(3));
    m_ctrl.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(50, 50));
    PumpMessages();
    EXPECT_EQ(TopRowText(), LineText(0));
}

// ---- keys ----

TEST_F(ViewerScrollTest, NavigationKeysActAlikeWithShiftOrCtrl) {
    const int nPage = m_nVisible - 1;
    struct {
        const char* name;
        std::vector<UINT> keys;
        std::vector<BYTE> held;
        int nTop;
    } cases[] = {
        {"down", {VK_DOWN}, {}, 1},
        {"shift_down", {VK_DOWN}, {VK_SHIFT}, 1},
        {"ctrl_down", {VK_DOWN}, {VK_CONTROL}, 1},
        {"down_down_up", {VK_DOWN, VK_DOWN, VK_UP}, {}, 1},
        {"page_down", {VK_NEXT}, {}, nPage},
        {"two_pages_one_back", {VK_NEXT, VK_NEXT, VK_PRIOR}, {}, nPage},
        {"shift_page_down", {VK_NEXT}, {VK_SHIFT}, nPage},
        {"home", {VK_NEXT, VK_HOME}, {}, 0},
        {"ctrl_home", {VK_NEXT, VK_HOME}, {VK_CONTROL}, 0},
        {"shift_alone", {VK_SHIFT}, {VK_SHIFT}, 0},
        {"other_key", {'X'}, {}, 0},
    };
    for (const auto& c : cases) {
        m_ctrl.ScrollToTop();
        HeldKeys held(c.held);
        for (UINT k : c.keys) m_ctrl.SendMessage(WM_KEYDOWN, k, 1);
        EXPECT_EQ(TopRowText(), LineText(c.nTop)) << c.name;
        EXPECT_FALSE(m_ctrl.m_pMode->HasSelection()) << c.name;
    }

    HeldKeys ctrl({VK_CONTROL});
    m_ctrl.SendMessage(WM_KEYDOWN, VK_END, 1);
    const CViewMode& mode = *m_ctrl.m_pMode;
    EXPECT_EQ(RowText(mode.TopLine() + m_nVisible - 2), LineText(kLines - 1));
    EXPECT_EQ(Scroll(SB_VERT).nPos, Scroll(SB_VERT).nMax);
}

TEST_F(ViewerScrollTest, ResizingRecountsTheRowsAndKeepsTheRanges) {
    m_ctrl.LineDown();
    const SCROLLINFO before = Scroll(SB_VERT);
    ASSERT_TRUE(::MoveWindow(m_ctrl.m_hWnd, 10, 10, kWidth, kHeight / 2, TRUE));
    RECT rc;
    ::GetClientRect(m_ctrl.m_hWnd, &rc);
    const CViewMode& mode = *m_ctrl.m_pMode;
    EXPECT_EQ(mode.VisibleLines(), static_cast<UINT>(rc.bottom) / mode.LineHeight() + 1);
    EXPECT_LT(mode.VisibleLines(), static_cast<UINT>(m_nVisible));
    EXPECT_EQ(TopRowText(), LineText(1));
    EXPECT_EQ(Scroll(SB_VERT).nMax, before.nMax);
}
