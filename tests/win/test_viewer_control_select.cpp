// Selecting in the viewer control: the select-all key, SetSelection's 64-bit halves, and the
// mouse capture of a drag.
#include <gtest/gtest.h>

#include <string>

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
        EXPECT_EQ(Mode().m_nSelStart, c.nSelStart) << c.name;
        EXPECT_EQ(Mode().m_nSelEnd, c.nSelEnd) << c.name;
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
    EXPECT_EQ(Mode().m_nSelStart, 1);
    EXPECT_EQ(Mode().m_nSelEnd, 9);
    EXPECT_TRUE(Repainted());

    // A without Ctrl selects nothing.
    m_ctrl.SetSelection(0, 0, 1, 0);
    m_ctrl.SendMessage(WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(Mode().m_nSelEnd, 2);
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
    EXPECT_EQ(Mode().m_nSelStart, 2);
    EXPECT_EQ(Mode().m_nSelEnd, 4);
    // Movements without a press select nothing.
    m_ctrl.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 20));
    EXPECT_EQ(Mode().m_nSelStart, 2);
    EXPECT_EQ(Mode().m_nSelEnd, 4);
}

TEST_F(ViewerSelectTest, ADoubleClickDoesNothingOfItsOwn) {
    ASSERT_TRUE(OpenBytes("abc\ndef\n"));
    m_ctrl.SetSelection(1, 0, 3, 0);
    m_ctrl.UpdateWindow();
    m_ctrl.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 5));
    EXPECT_FALSE(Repainted());
    EXPECT_EQ(Mode().m_nSelStart, 2);
    EXPECT_EQ(Mode().m_nSelEnd, 4);
    EXPECT_EQ(::GetCapture(), nullptr);
}
