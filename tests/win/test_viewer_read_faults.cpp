// A file cut from outside while the viewer shows it: the reads of its lost pages fault. Each
// command that meets the loss ends with the control showing nothing, the process alive and
// the control ready for another file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/UnixSide.h"
#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CViewMode.h"

namespace {

constexpr LONGLONG kCutSize = 4096;
const COLORREF kWhite = RGB(255, 255, 255);

// A readme of about 2 MB in short numbered lines.
std::string Readme() {
    std::string s;
    char line[64];
    for (int i = 0; s.size() < 2 * 1024 * 1024; ++i) {
        std::snprintf(line, sizeof line, "Ligne %07d du fichier lisez-moi, texte ordinaire.\r\n", i);
        s += line;
    }
    return s;
}

class ViewerReadFaultTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        if (!unixside::UnderWine()) GTEST_SKIP() << "the cut is made from the Unix side";
    }
    ClipboardTestLock m_clipboardLock;
};

}  // namespace

// A resize that needs rows from the lost part shows the background at once: the screen is read
// before any message runs, so no later paint can hide a stale picture.
TEST_F(ViewerReadFaultTest, AResizeOverACutFileShowsTheBackgroundAtOnce) {
    ASSERT_TRUE(OpenBytes(Readme(), 0, "resized.txt"));
    for (int i = 0; i < 12; ++i) m_ctrl.PageDown();
    m_ctrl.UpdateWindow();
    ASSERT_GT(PixelsNowOtherThan(kWhite), 0);
    ASSERT_TRUE(unixside::CutFile(Path("resized.txt"), kCutSize));

    // Twice as tall: more rows than the table holds ahead of the screen.
    ::SetWindowPos(m_host.Handle(), nullptr, 0, 0, kWidth + 100, 2 * kHeight + 100, SWP_NOMOVE | SWP_NOZORDER);
    m_ctrl.UpdateWindow();
    ::SetWindowPos(m_ctrl.m_hWnd, nullptr, 0, 0, kWidth, 2 * kHeight, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(m_ctrl.m_pMode, nullptr);
    EXPECT_EQ(PixelsNowOtherThan(kWhite), 0);
    EXPECT_FALSE(BarShown(SB_VERT));
}

TEST_F(ViewerReadFaultTest, ACutFileEndsTheCommandAndTheControlShowsNothing) {
    const std::string readme = Readme();
    struct {
        const char* name;
        std::function<void(CBFViewCtrl&)> act;
    } cases[] = {
        {"page_down", [](CBFViewCtrl& c) { c.SendMessage(WM_KEYDOWN, VK_NEXT, 1); }},
        {"end", [](CBFViewCtrl& c) { c.SendMessage(WM_KEYDOWN, VK_END, 1); }},
        {"line_down", [](CBFViewCtrl& c) { c.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); }},
        {"repaint", [](CBFViewCtrl& c) {
             c.Invalidate(TRUE);
             c.UpdateWindow();
         }},
        {"copy_from_the_view", [](CBFViewCtrl& c) {
             ASSERT_TRUE(c.SetSelection(0, 0, 200000, 0));
             EXPECT_FALSE(c.CopySelection());
         }},
    };
    int nFile = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutClipboardText("before");
        const std::string name = "readme" + std::to_string(nFile++) + ".txt";
        ASSERT_TRUE(OpenBytes(readme, 0, name.c_str()));
        // Away from the first page, which the cut keeps.
        for (int i = 0; i < 12; ++i) m_ctrl.PageDown();
        m_ctrl.UpdateWindow();
        ASSERT_GT(ScreenPixelsOtherThan(kWhite), 0);
        ASSERT_TRUE(unixside::CutFile(Path(name.c_str()), kCutSize));

        c.act(m_ctrl);
        PumpMessages();  // the paint the command asked for

        EXPECT_EQ(m_ctrl.m_pMode, nullptr);
        EXPECT_EQ(m_ctrl.m_file.View(), nullptr);
        EXPECT_EQ(ScreenPixelsOtherThan(kWhite), 0);
        EXPECT_FALSE(BarShown(SB_VERT));
        EXPECT_FALSE(BarShown(SB_HORZ));
        EXPECT_EQ(ClipboardText(), std::make_pair(true, std::string("before")));
        // The commands that follow find nothing to do.
        m_ctrl.SendMessage(WM_KEYDOWN, VK_END, 1);
        EXPECT_FALSE(m_ctrl.CopySelection());

        // The cut file itself opens again, as the 4 KiB it now is.
        ASSERT_TRUE(m_ctrl.OpenFile(CString(Path(name.c_str()).c_str()), 0, TRUE));
        EXPECT_EQ(m_ctrl.m_file.FileSize(), kCutSize);
        EXPECT_EQ(TopRowText(), readme.substr(0, readme.find('\r')));
        m_ctrl.ScrollToBottom();
        ASSERT_NE(m_ctrl.m_pMode, nullptr);
        EXPECT_FALSE(m_ctrl.m_file.ReadFailed());
    }
}
