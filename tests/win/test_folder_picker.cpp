// The folder picker on the shell's real browse dialog, driven by messages from a second thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "patcher/CFolderPicker.h"
#include "tests/support/PickerDriver.h"
#include "tests/support/TestPaths.h"

namespace {

const char kBaseTitle[] = "Veuillez s\xE9lectioner le r\xE9pertoire de base.";

struct BrowseOutcome {
    int result = -1;
    std::string driverError;
};

BrowseOutcome BrowseWith(PickerDriver::Script script, HWND hOwner = nullptr,
                         const char* pszTitle = kBaseTitle) {
    PickerDriver driver(std::move(script));
    CFolderPicker picker;
    BrowseOutcome out;
    out.result = picker.Browse(hOwner, "", pszTitle);
    out.driverError = driver.Finish();
    return out;
}

}  // namespace

// First in this file: nothing may have browsed yet in this process.
TEST(FolderPicker, GetPathIsEmptyBeforeAnyBrowse) {
    if (PickerDriver::DialogsSeen() > 0) GTEST_SKIP() << "a browse dialog was already shown";
    EXPECT_EQ(CFolderPicker().GetPath(), "");
}

TEST(FolderPicker, ConfirmedFolderComesBackAsItsFileSystemPath) {
    testpaths::TempDir dir;
    const std::string sub = dir.File("Patches FR");
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));

    struct Case {
        std::string select;     // what the script selects
        std::string expected;   // GetPath after OK
    } cases[] = {
        {sub + "\\", sub},      // no trailing backslash for an ordinary folder
        {"C:\\", "C:\\"},       // but a drive root keeps it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        bool bSelected = false, bStatusShown = false, bConfirmed = false;
        BrowseOutcome out = BrowseWith([&](HWND hDialog) {
            bSelected = PickerDriver::SelectPath(hDialog, c.select.c_str());
            bStatusShown = PickerDriver::ShowsText(hDialog, c.expected.c_str());
            bConfirmed = PickerDriver::Press(hDialog, IDOK);
            if (!bConfirmed) PickerDriver::Press(hDialog, IDCANCEL);
        });
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(bSelected);
        ASSERT_TRUE(bConfirmed) << "OK is enabled for a file-system folder";
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(std::string(CFolderPicker().GetPath()), c.expected);
        EXPECT_TRUE(bStatusShown) << "the status line shows the selected folder's full path";
    }
}

TEST(FolderPicker, DialogHasTheOwnerAndTitleGiven) {
    HWND hOwner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hOwner, nullptr);
    HWND hSeenOwner = nullptr;
    bool bTitleShown = false;
    BrowseOutcome out = BrowseWith(
        [&](HWND hDialog) {
            hSeenOwner = GetWindow(hDialog, GW_OWNER);
            bTitleShown = PickerDriver::ShowsText(hDialog, kBaseTitle);
            PickerDriver::Press(hDialog, IDCANCEL);
        },
        hOwner);
    DestroyWindow(hOwner);
    EXPECT_EQ(out.driverError, "");
    EXPECT_EQ(hSeenOwner, hOwner);
    EXPECT_TRUE(bTitleShown);
}

TEST(FolderPicker, CancelGivesOneAndKeepsTheLastSelectedPath) {
    testpaths::TempDir dir;
    const std::string first = dir.File("first"), second = dir.File("second");
    ASSERT_TRUE(CreateDirectoryA(first.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(second.c_str(), nullptr));

    bool bSelected = false;
    BrowseOutcome out = BrowseWith([&](HWND hDialog) {
        bSelected = PickerDriver::SelectPath(hDialog, first.c_str()) &&
                    PickerDriver::SelectPath(hDialog, second.c_str());
        PickerDriver::Press(hDialog, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bSelected);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(std::string(lastBrowsedPath), second);
}

TEST(FolderPicker, ItemOutsideTheFileSystemKeepsThePreviousFolder) {
    bool bOkBefore = false, bMoved = false, bOkAfter = true, bStatusKept = false;
    BrowseOutcome out = BrowseWith([&](HWND hDialog) {
        bOkBefore = PickerDriver::SelectPath(hDialog, "C:\\") &&
                    PickerDriver::IsButtonEnabled(hDialog, IDOK);
        bMoved = PickerDriver::SelectParentItem(hDialog);  // the computer
        bOkAfter = PickerDriver::IsButtonEnabled(hDialog, IDOK);
        bStatusKept = PickerDriver::ShowsText(hDialog, "C:\\");
        PickerDriver::Press(hDialog, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    EXPECT_EQ(out.result, 1);
    EXPECT_TRUE(bOkBefore);
    ASSERT_TRUE(bMoved);
    EXPECT_FALSE(bOkAfter) << "only file-system folders can be confirmed";
    EXPECT_TRUE(bStatusKept);
    EXPECT_EQ(std::string(lastBrowsedPath), "C:\\");
}
