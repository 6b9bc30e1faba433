// The patch dialog over a base folder that holds a linked patch library and folders deeper
// than the path length limit: every folder is offered, and each lists its patches, with the
// names the dialog always shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/PatchDialogDriver.h"
#include "tests/support/PluginHost.h"
#include "tests/support/PluginRegistry.h"
#include "tests/support/ScannerFixture.h"
#include "tests/support/TestPaths.h"

using D = PatchDialogDriver;
using Strings = std::vector<std::string>;

TEST(PatchDialogFolders, LinkedAndDeepFoldersListTheirPatches) {
    testpaths::TempDir base, library, out;
    const std::string deep1(60, 'd'), deep2 = deep1 + "\\" + std::string(60, 'e'),
                      deep3 = deep2 + "\\" + std::string(60, 'f'), deep4 = deep3 + "\\" + std::string(60, 'g');
    ASSERT_TRUE(scannerfixture::MakeEntries(library.Path(), {"Hacks\\", "Hacks\\h42.ips", "top42.ips"}));
    ASSERT_TRUE(scannerfixture::MakeEntries(
        base.Path(), {"own42.ips", (deep1 + "\\").c_str(), (deep2 + "\\").c_str(), (deep3 + "\\").c_str(),
                      (deep4 + "\\").c_str(), (deep4 + "\\far42.ips").c_str()}));
    ASSERT_GT(base.File(deep4).size(), 260u);
    scannerfixture::ScannerDirLink link(base.File("lib"), library.Path());
    if (!link.Made()) GTEST_SKIP() << "no directory links on this system";

    PluginRegistry registry;
    ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", base.Path()));
    ASSERT_TRUE(PluginRegistry::Set("OutputPath", out.Path()));
    PluginHost host;
    ASSERT_EQ(host.Error(), "");

    Strings folders;
    std::map<std::string, Strings> patches;  // by folder item
    {
        MessageBoxWatcher boxes(IDOK, "VORTANE");
        D driver([&](HWND h) {
            folders = D::FolderItems(h);
            for (const std::string& item : folders)
                if (D::SelectFolder(h, item)) patches[item] = D::PatchItems(h);
            D::Press(h, IDCANCEL);
        });
        host.Click("Demo Quest", 42);
        EXPECT_EQ(driver.Finish(), "");
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    const std::map<std::string, Strings> expected = {
        {"\\", {"own42.ips"}},
        {"\\lib", {"lib\\top42.ips"}},
        {"\\lib\\Hacks", {"lib\\Hacks\\h42.ips"}},
        {"\\" + deep1, {}},
        {"\\" + deep2, {}},
        {"\\" + deep3, {}},
        {"\\" + deep4, {deep4 + "\\far42.ips"}},
    };
    EXPECT_EQ(folders.size(), expected.size());
    EXPECT_EQ(patches, expected);
}
