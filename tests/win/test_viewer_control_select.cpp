// Selecting in the viewer control: the select-all key, SetSelection's 64-bit halves, and the
// mouse capture of a drag.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Utf16Bytes.h"
#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CViewMode.h"

namespace {

class ViewerSelectTest : public ViewerTest {
protected:
    bool Repainted() {
        RECT rc = {};
        return ::GetUpdateRect(m_ctrl.m_hWnd, &rc, FALSE) && !::IsRectEmpty(&rc);
    }
    const CViewMode& Mode() const { return *m_ctrl.m_pMode; }
};

}  // namespace

TEST_F(ViewerSelectTest, SetSelectionJoinsTheHalvesAndTheModeJudges) {
    const std::string bytes = "0123456789\n";
    ASSERT_TRUE(OpenBytes(bytes));
    const LONGLONG n = static_cast<LONGLONG>(bytes.size());
    struct {
        const char* name;
        DWORD dwStartLow;
        LONG lStartHigh;
        DWORD dwEndLow;
        LONG lEndHigh;
        BOOL bOk;
        LONGLONG nSelStart, nSelEnd;
    } cases[] = {
        {"middle", 2, 0, 5, 0, TRUE, 3, 6},
        {"to_the_end", 0, 0, 0xFFFFFFFF, -1, TRUE, 1, n + 1},
        {"end_at_size", 4, 0, static_cast<DWORD>(n), 0, TRUE, 5, n + 1},
        {"end_beyond", 0, 0, static_cast<DWORD>(n) + 1, 0, FALSE, 0, 0},
        {"start_at_size", static_cast<DWORD>(n), 0, 0xFFFFFFFF, -1, FALSE, 0, 0},
        {"start_beyond_4_gib", 2, 1, 0xFFFFFFFF, -1, FALSE, 0, 0},
        {"negative_start", 0xFFFFFFFF, -1, 0xFFFFFFFF, -1, FALSE, 0, 0},
        {"only_low_end_all_ones", 0, 0, 0xFFFFFFFF, 0, FALSE, 0, 0},  // 4 GiB - 1: beyond
    };
    for (const auto& c : cases) {
        m_ctrl.UpdateWindow();
        EXPECT_EQ(m_ctrl.SetSelection(c.dwStartLow, c.lStartHigh, c.dwEndLow, c.lEndHigh), c.bOk) << c.name;
        EXPECT_EQ(Mode().SelStart(), c.nSelStart) << c.name;
        EXPECT_EQ(Mode().SelEnd(), c.nSelEnd) << c.name;
        EXPECT_TRUE(Repainted()) << c.name << ": repaints whatever the outcome";
    }
}

TEST_F(ViewerSelectTest, CtrlASelectsTheWholeFile) {
    ASSERT_TRUE(OpenBytes("abc\ndef\n"));
    m_ctrl.UpdateWindow();
    {
        HeldKeys ctrl({VK_CONTROL});
        m_ctrl.SendMessage(WM_KEYDOWN, 'A', 1);
    }
    EXPECT_EQ(Mode().SelStart(), 1);
    EXPECT_EQ(Mode().SelEnd(), 9);
    EXPECT_TRUE(Repainted());

    // A without Ctrl selects nothing.
    m_ctrl.SetSelection(0, 0, 1, 0);
    m_ctrl.SendMessage(WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(Mode().SelEnd(), 2);
}

TEST_F(ViewerSelectTest, WithoutAFileNothingIsSelectedOrCaptured) {
    m_ctrl.UpdateWindow();
    {
        HeldKeys ctrl({VK_CONTROL});
        m_ctrl.SendMessage(WM_KEYDOWN, 'A', 1);
    }
    EXPECT_FALSE(Repainted());
    m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    EXPECT_EQ(::GetFocus(), m_ctrl.m_hWnd);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(m_ctrl.m_bSelecting);
    m_ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    EXPECT_FALSE(Repainted());
}

TEST_F(ViewerSelectTest, ADragHoldsTheCaptureUntilTheRelease) {
    ASSERT_TRUE(OpenBytes("abc\ndef\n"));
    m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    EXPECT_EQ(::GetFocus(), m_ctrl.m_hWnd);
    EXPECT_EQ(::GetCapture(), m_ctrl.m_hWnd);
    EXPECT_TRUE(m_ctrl.m_bSelecting);
    m_ctrl.UpdateWindow();
    m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 5));
    EXPECT_TRUE(Repainted()) << "every movement of a drag repaints";
    m_ctrl.UpdateWindow();
    m_ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(25, 5));
    EXPECT_TRUE(Repainted());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(m_ctrl.m_bSelecting);

    // A release whose press was elsewhere changes nothing but the capture.
    m_ctrl.SetSelection(1, 0, 3, 0);
    m_ctrl.UpdateWindow();
    m_ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(Repainted());
    EXPECT_EQ(Mode().SelStart(), 2);
    EXPECT_EQ(Mode().SelEnd(), 4);
    // Movements without a press select nothing.
    m_ctrl.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 20));
    EXPECT_EQ(Mode().SelStart(), 2);
    EXPECT_EQ(Mode().SelEnd(), 4);
}

TEST_F(ViewerSelectTest, ADoubleClickDoesNothingOfItsOwn) {
    ASSERT_TRUE(OpenBytes("abc\ndef\n"));
    m_ctrl.SetSelection(1, 0, 3, 0);
    m_ctrl.UpdateWindow();
    m_ctrl.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 5));
    EXPECT_FALSE(Repainted());
    EXPECT_EQ(Mode().SelStart(), 2);
    EXPECT_EQ(Mode().SelEnd(), 4);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// ---- the mouse on drawn rows ----

namespace {

class ViewerMouseTest : public ViewerSelectTest {
protected:
    void SetUp() override {
        ViewerSelectTest::SetUp();
        ASSERT_TRUE(OpenBytes("abcdef\nghijkl\nmnopqr\n"));
        HDC hdc = ::GetDC(m_ctrl.m_hWnd);
        HGDIOBJ hOld = ::SelectObject(hdc, m_ctrl.m_font.GetSafeHandle());
        SIZE sz = {};
        ::GetTextExtentPoint32A(hdc, "W", 1, &sz);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(m_ctrl.m_hWnd, hdc);
        m_nCharWidth = sz.cx;
        ASSERT_GT(m_nCharWidth, 0);
        m_nLine = m_ctrl.LineHeight();
    }
    // A point on character nChar of row nRow (the margin is that of the hit test).
    LPARAM At(int nChar, int nRow) const {
        return MAKELPARAM(nChar * m_nCharWidth + m_nCharWidth / 2, nRow * m_nLine + m_nLine / 2);
    }
    int CellX(int nChar) const { return Mode().LeftMargin() + nChar * m_nCharWidth + m_nCharWidth / 2; }

    int m_nCharWidth = 0;
    int m_nLine = 0;
};

}  // namespace

TEST_F(ViewerMouseTest, AClickWithoutMovementLeavesNoSelection) {
    m_ctrl.SetSelection(0, 0, 5, 0);
    m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(2, 1));
    m_ctrl.UpdateWindow();
    m_ctrl.SendMessage(WM_LBUTTONUP, 0, At(2, 1));
    EXPECT_TRUE(Repainted());
    EXPECT_FALSE(Mode().HasSelection());
    EXPECT_EQ(Mode().SelStart(), 0);
    EXPECT_EQ(Mode().SelEnd(), 0);
}

TEST_F(ViewerMouseTest, DragSelectsAndTheSelectionIsDrawn) {
    m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 0));
    m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(3, 0));
    m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(2, 1));
    m_ctrl.SendMessage(WM_LBUTTONUP, 0, At(2, 1));
    // From 'b' up to, not including, 'i'.
    EXPECT_EQ(Mode().SelStart(), 2);
    EXPECT_EQ(Mode().SelEnd(), 10);
    // The top pixel row of a cell shows its background: selected cells in the selection's.
    EXPECT_EQ(Pixel(CellX(0), 0), Mode().GetColor(2));
    EXPECT_EQ(Pixel(CellX(1), 0), Mode().GetColor(4));
    EXPECT_EQ(Pixel(CellX(5), 0), Mode().GetColor(4));
    EXPECT_EQ(Pixel(CellX(1), m_nLine), Mode().GetColor(4));
    EXPECT_EQ(Pixel(CellX(2), m_nLine), Mode().GetColor(2));
    EXPECT_EQ(Pixel(CellX(1), 2 * m_nLine), Mode().GetColor(2));
}

TEST_F(ViewerMouseTest, DraggingBackKeepsThePressPointAsTheEnd) {
    m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));  // 'h'
    m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(4, 0));    // 'e'
    m_ctrl.SendMessage(WM_LBUTTONUP, 0, At(4, 0));
    EXPECT_EQ(Mode().SelStart(), 5);
    EXPECT_EQ(Mode().SelEnd(), 9);
}

TEST_F(ViewerMouseTest, PointsFarOutsideDuringACapturedDragStayInTheTable) {
    m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 0));
    m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(3, 1));
    ASSERT_EQ(Mode().SelEnd(), 11);
    struct {
        const char* name;
        int x, y;
        LONGLONG nSelStart, nSelEnd;
    } cases[] = {
        // Rows past the last line, up to and past the 400 of the table, are empty: no change.
        {"below_the_lines", 20, 5 * m_nLine, 2, 11},
        {"row_399", 20, static_cast<int>(MAX_LINES - 1) * m_nLine, 2, 11},
        {"row_400", 20, static_cast<int>(MAX_LINES) * m_nLine, 2, 11},
        {"far_below", 20, 32767, 2, 11},
        {"far_right", 32767, m_nLine / 2, 2, 7},  // after the last character of row 0
        {"far_above", 3 * m_nCharWidth + m_nCharWidth / 2, -32768, 2, 4},  // counts as the top row
        {"far_left", -32768, m_nLine / 2, 1, 4},
    };
    for (const auto& c : cases) {
        m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(Mode().SelStart(), c.nSelStart) << c.name;
        EXPECT_EQ(Mode().SelEnd(), c.nSelEnd) << c.name;
    }
    m_ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 32767));
    EXPECT_EQ(::GetCapture(), nullptr);
}

// Scrolled right, the row is drawn from a later column: the pointer selects what it is on.
TEST_F(ViewerSelectTest, ADragSelectsUnderThePointerWhereverTheRowIsScrolled) {
    std::u16string row;
    for (int i = 0; i < 70; ++i) row += static_cast<char16_t>('A' + i % 26);
    const std::string ascii(row.begin(), row.end());
    struct {
        const char* name;
        std::string bytes;
        short nType;
        int nUnit;
        LONGLONG nBase;  // file offset of the row's first character
    } modes[] = {
        {"ascii", ascii + "\n", 0, 1, 0},
        {"unicode", testtext::Utf16Bytes(row + u"\n"), 0, 2, 2},
        {"binary", ascii, DISPLAY_BINARY, 1, 0},
    };
    int nFile = 0;
    for (const auto& m : modes) {
        const std::string name = "row" + std::to_string(nFile++) + ".dat";
        ASSERT_TRUE(OpenBytes(m.bytes, m.nType, name.c_str())) << m.name;
        HDC hdc = ::GetDC(m_ctrl.m_hWnd);
        HGDIOBJ hOld = ::SelectObject(hdc, m_ctrl.m_font.GetSafeHandle());
        SIZE sz = {};
        ::GetTextExtentPoint32A(hdc, "W", 1, &sz);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(m_ctrl.m_hWnd, hdc);
        const int nLine = m_ctrl.LineHeight();
        auto at = [&](int nChar) { return MAKELPARAM(nChar * sz.cx + sz.cx / 2, nLine / 2); };
        for (int nColumn : {0, 15, 40}) {
            SCOPED_TRACE(std::string(m.name) + ", column " + std::to_string(nColumn));
            SCROLLINFO si = {};
            si.cbSize = sizeof si;
            si.fMask = SIF_POS;
            si.nPos = nColumn;
            ::SetScrollInfo(m_ctrl.m_hWnd, SB_HORZ, &si, TRUE);
            m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(2));
            m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(5));
            m_ctrl.SendMessage(WM_LBUTTONUP, 0, at(5));
            EXPECT_EQ(Mode().SelStart(), m.nBase + m.nUnit * (nColumn + 2) + 1);
            EXPECT_EQ(Mode().SelEnd(), m.nBase + m.nUnit * (nColumn + 5) + 1);
        }
    }
}
