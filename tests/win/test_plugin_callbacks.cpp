// initPlugin's effect on the module-wide callback block (in-process: the block is not exported).
#include <gtest/gtest.h>

#include "plugin/PluginExports.h"

namespace {
void WINAPI FetchA(void**, DWORD*, DWORD, DWORD, SetSizeProc) {}
void WINAPI FetchB(void**, DWORD*, DWORD, DWORD, SetSizeProc) {}
void WINAPI LaunchA(const char*) {}
void WINAPI LaunchB(const char*) {}
}  // namespace

TEST(InitPlugin, StoresThreeWordsAndEachCallReplacesAll) {
    initPlugin(&FetchA, &LaunchA, 0x11111111, 0xAAAAAAAA);
    EXPECT_EQ(g_hostCallbacks.fetchRomImage, &FetchA);
    EXPECT_EQ(g_hostCallbacks.launchRom, &LaunchA);
    EXPECT_EQ(g_hostCallbacks.hostData, 0x11111111u);

    initPlugin(&FetchB, &LaunchB, 0x22222222, 0xBBBBBBBB);
    EXPECT_EQ(g_hostCallbacks.fetchRomImage, &FetchB);
    EXPECT_EQ(g_hostCallbacks.launchRom, &LaunchB);
    EXPECT_EQ(g_hostCallbacks.hostData, 0x22222222u);

    initPlugin(nullptr, nullptr, 0, 0);
    EXPECT_EQ(g_hostCallbacks.fetchRomImage, nullptr);
    EXPECT_EQ(g_hostCallbacks.launchRom, nullptr);
    EXPECT_EQ(g_hostCallbacks.hostData, 0u);
}
