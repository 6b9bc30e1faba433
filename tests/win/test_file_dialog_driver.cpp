// The Save As driver on the system's own dialog: what it reads, what the dialog returns for
// what it types, the overwrite question, and that it never presses a greyed-out button.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <string>

#include "tests/support/FileDialogDriver.h"
#include "tests/support/TestPaths.h"

namespace {

struct SaveAsOutcome {
    BOOL bSaved;
    DWORD dwDialogError;
    std::string path;
    std::string driverError;
};

// The Save As call the viewer makes when a selection is too big for the clipboard.
SaveAsOutcome SaveAs(const std::string& initialDir, FileDialogDriver& driver) {
    char file[MAX_PATH] = "Unknown.txt";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = initialDir.c_str();
    ofn.lpstrDefExt = "txt";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    const BOOL bSaved = GetSaveFileNameA(&ofn);
    const DWORD dwError = CommDlgExtendedError();
    return {bSaved, dwError, bSaved ? file : "", driver.Finish()};
}

class FileDialogDriverTest : public ::testing::Test {
protected:
    testpaths::TempDir m_dir;
};

TEST_F(FileDialogDriverTest, SaveReturnsTheTypedPathWithTheDefaultExtension) {
    struct Case {
        const char* typed;     // relative names land in the initial folder
        const char* expected;  // in the temporary folder
    } const cases[] = {
        {"chosen.txt", "chosen.txt"},
        {"no extension", "no extension.txt"},
        {"other.bin", "other.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (bool bFullPath : {false, true}) {
            const std::string typed = bFullPath ? m_dir.File(c.typed) : c.typed;
            FileDialogDriver driver(FileDialogDriver::Action::Save, typed);
            const SaveAsOutcome out = SaveAs(m_dir.Path(), driver);
            EXPECT_EQ("", out.driverError);
            EXPECT_TRUE(out.bSaved) << "dialog error " << out.dwDialogError;
            EXPECT_EQ(m_dir.File(c.expected), out.path);
            EXPECT_EQ("Save As", driver.Title());
            EXPECT_EQ("Unknown.txt", driver.ProposedName());
            EXPECT_FALSE(driver.OverwriteAsked());
        }
    }
    // Choosing a name creates nothing.
    EXPECT_FALSE(testpaths::FileExists(m_dir.File("chosen.txt")));
}

TEST_F(FileDialogDriverTest, AnExistingFileIsReplacedOnlyAfterYes) {
    ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("exists.txt"), "old"));
    struct Case {
        int nAnswer;
        BOOL bSaved;
    } const cases[] = {{IDYES, TRUE}, {IDNO, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        FileDialogDriver driver(FileDialogDriver::Action::Save, "exists", c.nAnswer);
        const SaveAsOutcome out = SaveAs(m_dir.Path(), driver);
        EXPECT_EQ("", out.driverError);
        EXPECT_EQ(c.bSaved, out.bSaved);
        EXPECT_EQ(c.bSaved ? m_dir.File("exists.txt") : "", out.path);
        EXPECT_TRUE(driver.OverwriteAsked());
        EXPECT_NE(std::string::npos, driver.QuestionText().find("already exists")) << driver.QuestionText();
        EXPECT_EQ("old", testpaths::ReadFileBytes(m_dir.File("exists.txt")));
    }
}

TEST_F(FileDialogDriverTest, CancelReturnsFalseWithoutAnError) {
    FileDialogDriver driver(FileDialogDriver::Action::Cancel);
    const SaveAsOutcome out = SaveAs(m_dir.Path(), driver);
    EXPECT_EQ("", out.driverError);
    EXPECT_FALSE(out.bSaved);
    EXPECT_EQ(0u, out.dwDialogError);
    EXPECT_EQ("Unknown.txt", driver.ProposedName());
    EXPECT_FALSE(driver.OverwriteAsked());
}

TEST_F(FileDialogDriverTest, AGreyedOutSaveIsNeverPressed) {
    // A posted IDOK would save through the greyed button; a user could not.
    FileDialogDriver driver(FileDialogDriver::Action::Save, "chosen.txt", IDNO,
                            [](HWND hDialog) { EnableWindow(GetDlgItem(hDialog, IDOK), FALSE); });
    const SaveAsOutcome out = SaveAs(m_dir.Path(), driver);
    EXPECT_EQ("Save is greyed out", out.driverError);
    EXPECT_FALSE(out.bSaved);
}

}  // namespace
