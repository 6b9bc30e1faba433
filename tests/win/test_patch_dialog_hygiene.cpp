// The pop-up sequence gives back what it takes: a thousand dialogs opened through the
// plug-in's export, half of them showing a readme, and cancelled, leave the process's
// handles, GDI and USER objects where they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/support/PatchDialogDriver.h"
#include "tests/support/PluginHost.h"
#include "tests/support/PluginRegistry.h"
#include "tests/support/ResourceCounts.h"
#include "tests/support/TestPaths.h"

namespace {

// Room for what the system allocates once on first use (caches of its DLLs).
constexpr long kTolerance = 3;
// Wine keeps the window DCs it hands out in a cache, each with its region, and the cache grows
// now and then with paint activity (seen: 4 entries more after some hundred sequences, free
// entries that no window holds). One object kept per readme shown would add 500.
constexpr long kGdiTolerance = 50;

bool Within(DWORD a, DWORD b, long nTolerance) {
    return std::labs(static_cast<long>(a) - static_cast<long>(b)) <= nTolerance;
}

}  // namespace

TEST(PatchDialogHygiene, AThousandPopupSequencesLeaveTheCountsFlat) {
    testpaths::TempDir base, out;
    ASSERT_TRUE(testpaths::WriteFileBytes(base.File("game42.ips"), "PATCHEOF"));
    ASSERT_TRUE(testpaths::WriteFileBytes(base.File("game42.txt"), "Lisez-moi\r\n"));
    PluginHost host;
    ASSERT_EQ(host.Error(), "");

    int nFailures = 0;
    std::string firstFailure;
    auto sequence = [&](int i) {
        // The key is taken for one sequence at a time, so that other tests' dialogs can run
        // in between instead of waiting for the whole loop.
        PluginRegistry registry;
        std::string error;
        bool bShown = true;
        if (PluginRegistry::Set("IPSBasePath", base.Path()) && PluginRegistry::Set("OutputPath", out.Path())) {
            PatchDialogDriver driver([&](HWND h) {
                if (i % 2 == 0) bShown = PatchDialogDriver::SelectPatch(h, "game42.ips") &&
                                         PatchDialogDriver::Text(h, 2018) == base.File("game42.txt");
                PatchDialogDriver::Press(h, IDCANCEL);
            });
            host.Click("Demo Quest", 42);
            error = driver.Finish();
            if (error.empty() && !bShown) error = "the readme did not show";
        } else {
            error = "the folders could not be stored";
        }
        if (!error.empty() && nFailures++ == 0) firstFailure = "sequence " + std::to_string(i) + ": " + error;
    };
    for (int i = 0; i < 50; ++i) sequence(i);
    const ResourceCounts before = ResourceCounts::Take();
    for (int i = 0; i < 1000; ++i) sequence(i);
    const ResourceCounts after = ResourceCounts::Take();

    EXPECT_EQ(nFailures, 0) << firstFailure;
    EXPECT_EQ(host.FetchCalls(), 0);
    EXPECT_TRUE(Within(before.dwHandles, after.dwHandles, kTolerance)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(Within(before.dwGdiObjects, after.dwGdiObjects, kGdiTolerance)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(Within(before.dwUserObjects, after.dwUserObjects, kTolerance)) << before.Describe() << " -> " << after.Describe();
}
