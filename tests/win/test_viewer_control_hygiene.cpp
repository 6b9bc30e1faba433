// The viewer control gives back what it takes: many files opened in a row on one control,
// and many controls made and destroyed, leave the process's handles, GDI and USER objects
// where they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/ResourceCounts.h"
#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CViewMode.h"

namespace {

// Room for what is allocated once on first use (caches of the system's DLLs).
constexpr long kTolerance = 3;

void ExpectFlat(const ResourceCounts& before, const ResourceCounts& after) {
    const auto within = [](DWORD a, DWORD b) { return std::labs(static_cast<long>(a) - static_cast<long>(b)) <= kTolerance; };
    EXPECT_TRUE(within(before.dwHandles, after.dwHandles)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(within(before.dwGdiObjects, after.dwGdiObjects)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(within(before.dwUserObjects, after.dwUserObjects)) << before.Describe() << " -> " << after.Describe();
}

class ViewerHygieneTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(testpaths::WriteFileBytes(Path("a.txt"), "ascii\r\ntext\n"));
        ASSERT_TRUE(testpaths::WriteFileBytes(Path("u.txt"), std::string("\xFF\xFEu\0n\0i\0\n\0", 10)));
        ASSERT_TRUE(testpaths::WriteFileBytes(Path("b.bin"), std::string(300, '\x01')));
        ASSERT_TRUE(testpaths::WriteFileBytes(Path("be.txt"), std::string("\xFE\xFF\0b", 4)));
        m_paths = {CString(Path("a.txt").c_str()), CString(Path("u.txt").c_str()),
                   CString(Path("b.bin").c_str()), CString(Path("be.txt").c_str()),
                   CString(Path("missing").c_str())};
    }
    std::vector<CString> m_paths;
};

}  // namespace

TEST_F(ViewerHygieneTest, TenThousandOpensOnOneControl) {
    // Hidden between paints: the system's redraw of a visible scroll bar costs milliseconds.
    auto opens = [&](int nCount) {
        m_ctrl.ShowWindow(SW_HIDE);
        for (int i = 0; i < nCount; ++i) {
            m_ctrl.OpenFile(m_paths[i % m_paths.size()], 0, TRUE);
            if (i % 250 == 0) {
                m_ctrl.ShowWindow(SW_SHOW);
                m_ctrl.UpdateWindow();
                m_ctrl.ShowWindow(SW_HIDE);
            }
        }
        m_ctrl.ShowWindow(SW_SHOW);
    };
    // Every kind first, shown and hidden, painted, so that one-time allocations (the system's
    // caches of DCs for the bars and the paints) are behind us.
    for (const CString& p : m_paths) m_ctrl.OpenFile(p, 0, TRUE);
    m_ctrl.UpdateWindow();
    opens(2 * static_cast<int>(m_paths.size()));
    const ResourceCounts before = ResourceCounts::Take();
    opens(10000);
    m_ctrl.OpenFile(m_paths[0], 0, TRUE);
    m_ctrl.UpdateWindow();
    ASSERT_NE(m_ctrl.m_pMode, nullptr);
    ExpectFlat(before, ResourceCounts::Take());
}

TEST_F(ViewerHygieneTest, AThousandControlsMadeShownAndDestroyed) {
    auto cycle = [&](int i) {
        CBFViewCtrl ctrl;
        // Every tenth is shown and painted; the others skip the costly redraw of their bars.
        const DWORD dwVisible = i % 10 == 0 ? WS_VISIBLE : 0;
        ASSERT_TRUE(ctrl.CreateEx(0, BFVIEWCTRL_CLASSNAME, "", WS_CHILD | dwVisible, 0, 0, 200, 150,
                                  m_host.Handle(), nullptr));
        ctrl.OpenFile(m_paths[i % m_paths.size()], 0, TRUE);
        ctrl.SetSelection(0, 0, 0xFFFFFFFF, -1);
        ctrl.UpdateWindow();
    };
    for (int i = 0; i < 5; ++i) cycle(i);
    const ResourceCounts before = ResourceCounts::Take();
    for (int i = 0; i < 1000; ++i) cycle(i);
    ExpectFlat(before, ResourceCounts::Take());
}
