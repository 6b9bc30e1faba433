// The pop-up sequence gives back what it takes: a thousand dialogs opened through the
// plug-in's export, half of them showing a readme, a quarter of them applying the patch and
// writing the patched ROM, the others cancelled, leave the process's handles, GDI and USER
// objects where they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/IpsText.h"
#include "tests/support/PatchDialogDriver.h"
#include "tests/support/PluginHost.h"
#include "tests/support/PluginRegistry.h"
#include "tests/support/ResourceCounts.h"
#include "tests/support/TestPaths.h"

namespace {

// Room for what the system allocates once on first use (caches of its DLLs).
constexpr long kTolerance = 3;
// Wine keeps the window DCs it hands out in a cache that grows now and then with paint
// activity: free entries no window holds, each a DC with its region. Seen over a thousand
// sequences: 9 and 3 entries more in two steps, and once 10 bitmaps more in one step beside
// them. A DC or a region kept per sequence breaks the pairing or passes the cache's room, any
// other object its type's room: one kept per sequence adds 250 or more.
constexpr long kDcCacheRoom = 32;
constexpr long kBitmapRoom = 16;

bool Within(DWORD a, DWORD b, long nTolerance) {
    return std::labs(static_cast<long>(a) - static_cast<long>(b)) <= nTolerance;
}

long Growth(const ResourceCounts& before, const ResourceCounts& after, int nType) {
    return static_cast<long>(after.adwGdiByType[nType]) - static_cast<long>(before.adwGdiByType[nType]);
}

// Empty when the GDI counts stayed flat but for the DC cache's growth; else why not.
std::string GdiVerdict(const ResourceCounts& before, const ResourceCounts& after) {
    if (!ResourceCounts::OwnGdiCount())  // the system's total: the cache is not told apart
        return Within(before.dwGdiObjects, after.dwGdiObjects, 2 * kDcCacheRoom + kBitmapRoom)
                   ? ""
                   : "the GDI total grew past the DC cache's room";
    std::string verdict;
    for (int t = 1; t < ResourceCounts::kGdiTypes; ++t) {
        if (t == OBJ_DC || t == OBJ_REGION) continue;
        const long nRoom = t == OBJ_BITMAP ? kBitmapRoom : kTolerance;
        if (std::labs(Growth(before, after, t)) > nRoom)
            verdict += "type " + std::to_string(t) + " moved by " + std::to_string(Growth(before, after, t)) + "; ";
    }
    const long nDcs = Growth(before, after, OBJ_DC), nRegions = Growth(before, after, OBJ_REGION);
    if (nDcs != nRegions || nDcs < 0 || nDcs > kDcCacheRoom)
        verdict += "DCs moved by " + std::to_string(nDcs) + ", regions by " + std::to_string(nRegions) +
                   ": more than the DC cache's growth";
    return verdict;
}

}  // namespace

TEST(PatchDialogHygiene, AThousandPopupSequencesLeaveTheCountsFlat) {
    testpaths::TempDir base, out;
    const std::vector<IpsText::Rec> recs = {{0x10, "VORTANE", 0, 0}};
    ASSERT_TRUE(testpaths::WriteFileBytes(base.File("game42.ips"), IpsText::Encode(recs)));
    ASSERT_TRUE(testpaths::WriteFileBytes(base.File("game42.txt"), "Lisez-moi\r\n"));
    PluginHost host;
    ASSERT_EQ(host.Error(), "");
    host.m_rom = std::string(64, 'r');
    const std::string patched = IpsText::Applied(host.m_rom, recs);
    const std::string outFile = out.File("patched_Demo Quest.gba");

    int nFailures = 0;
    std::string firstFailure;
    auto sequence = [&](int i) {
        // The key is taken for one sequence at a time, so that other tests' dialogs can run
        // in between instead of waiting for the whole loop.
        PluginRegistry registry;
        std::string error;
        bool bShown = true;
        const bool bApply = i % 4 == 0;
        if (PluginRegistry::Set("IPSBasePath", base.Path()) && PluginRegistry::Set("OutputPath", out.Path())) {
            DeleteFileA(outFile.c_str());
            PatchDialogDriver driver([&](HWND h) {
                if (i % 2 == 0) bShown = PatchDialogDriver::SelectPatch(h, "game42.ips") &&
                                         PatchDialogDriver::Text(h, 2018) == base.File("game42.txt");
                PatchDialogDriver::Press(h, bApply ? IDOK : IDCANCEL);
            });
            host.Click("Demo Quest", 42);
            error = driver.Finish();
            if (error.empty() && !bShown) error = "the readme did not show";
            if (error.empty() && host.FetchCalls() != (bApply ? 1 : 0)) error = "the image fetched " + std::to_string(host.FetchCalls()) + " times";
            if (error.empty() && bApply && testpaths::ReadFileBytes(outFile) != patched) error = "the patched ROM not written";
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
    EXPECT_TRUE(Within(before.dwHandles, after.dwHandles, kTolerance)) << before.Describe() << " -> " << after.Describe();
    EXPECT_EQ(GdiVerdict(before, after), "") << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(Within(before.dwUserObjects, after.dwUserObjects, kTolerance)) << before.Describe() << " -> " << after.Describe();
}
