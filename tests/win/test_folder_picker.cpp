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
    std::string path;  // GetPath after Browse
    std::string driverError;
};

BrowseOutcome BrowseWith(PickerDriver::Script script, HWND hOwner = nullptr, const char* pszTitle = kBaseTitle,
                         const std::string& start = std::string()) {
    PickerDriver driver(std::move(script));
    CFolderPicker picker;
    BrowseOutcome out;
    out.result = picker.Browse(hOwner, "", pszTitle, start.c_str());
    out.path = picker.GetPath();
    out.driverError = driver.Finish();
    return out;
}

}  // namespace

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
        EXPECT_EQ(out.path, c.expected);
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

// A picker answers only for its own dialog: what an earlier one showed or returned is not its
// answer, whether the earlier one was confirmed or cancelled.
TEST(FolderPicker, AnswerIsOnlyWhatThatPickerConfirmed) {
    testpaths::TempDir dir;
    const std::string first = dir.File("first"), second = dir.File("second");
    ASSERT_TRUE(CreateDirectoryA(first.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(second.c_str(), nullptr));
    EXPECT_EQ(CFolderPicker().GetPath(), "") << "a fresh picker has no answer";

    for (bool bEarlierConfirmed : {false, true}) {
        SCOPED_TRACE(bEarlierConfirmed ? "earlier picker confirmed" : "earlier picker cancelled");
        bool bSelected = false;
        BrowseOutcome earlier = BrowseWith([&](HWND hDialog) {
            bSelected = PickerDriver::SelectPath(hDialog, first.c_str()) &&
                        PickerDriver::SelectPath(hDialog, second.c_str());
            if (!bEarlierConfirmed || !PickerDriver::Press(hDialog, IDOK)) PickerDriver::Press(hDialog, IDCANCEL);
        });
        EXPECT_EQ(earlier.driverError, "");
        ASSERT_TRUE(bSelected);
        EXPECT_EQ(earlier.result, bEarlierConfirmed ? 0 : 1);
        EXPECT_EQ(earlier.path, bEarlierConfirmed ? second : "");

        // OK at once, the tree on the computer and no folder selected (OK is not greyed
        // then): no folder, as Cancel.
        bool bNoneSelected = false, bPressed = false;
        BrowseOutcome later = BrowseWith([&](HWND hDialog) {
            bNoneSelected = PickerDriver::SelectionChain(hDialog).empty();
            bPressed = PickerDriver::Press(hDialog, IDOK);
            if (!bPressed) PickerDriver::Press(hDialog, IDCANCEL);
        });
        EXPECT_EQ(later.driverError, "");
        EXPECT_TRUE(bNoneSelected);
        ASSERT_TRUE(bPressed);
        EXPECT_EQ(later.result, 1);
        EXPECT_EQ(later.path, "");
    }
}

TEST(FolderPicker, ItemOutsideTheFileSystemKeepsThePreviousFolderOnTheStatusLine) {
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
    EXPECT_EQ(out.path, "");
}

// The dialog opens with the folder given selected and shown, ready to be confirmed; without
// one, or with one that is gone, on the tree's top with nothing selected.
TEST(FolderPicker, OpensOnTheFolderGiven) {
    testpaths::TempDir dir;
    const std::string deep = dir.File("Jeux FR") + "\\Traductions";
    ASSERT_TRUE(CreateDirectoryA(dir.File("Jeux FR").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
    struct Case {
        std::string start;
        std::string selected;  // "": nothing
    } cases[] = {
        {deep, deep},
        {"C:\\", "C:\\"},
        {"", ""},
        {dir.File("gone"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + c.start);
        bool bSelected = false, bStatus = false, bConfirmed = false;
        std::vector<std::string> chain;
        BrowseOutcome out = BrowseWith(
            [&](HWND hDialog) {
                chain = PickerDriver::SelectionChain(hDialog);
                bSelected = c.selected.empty() ? chain.empty() : PickerDriver::IsSelected(hDialog, c.selected);
                bStatus = c.selected.empty() || PickerDriver::ShowsText(hDialog, c.selected.c_str());
                bConfirmed = !c.selected.empty() && PickerDriver::Press(hDialog, IDOK);
                if (!bConfirmed) PickerDriver::Press(hDialog, IDCANCEL);
            },
            nullptr, kBaseTitle, c.start);
        EXPECT_EQ(out.driverError, "");
        EXPECT_TRUE(bSelected) << ::testing::PrintToString(chain);
        EXPECT_TRUE(bStatus) << "the status line shows the folder's path";
        EXPECT_EQ(out.result, c.selected.empty() ? 1 : 0);
        EXPECT_EQ(out.path, c.selected);
    }
}
