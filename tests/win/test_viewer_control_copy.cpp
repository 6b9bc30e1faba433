// Copying the viewer's selection: the clipboard steps for 8-bit and UTF-16 text, the copy
// command driven by the keys, and selections too big for the clipboard saved to a file.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "plugin/CPluginApp.h"
#include "tests/support/FileDialogDriver.h"
#include "tests/support/FileWindowProbe.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CViewMode.h"

namespace {

class ViewerCopyTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        PutClipboardText("before");
    }
    void ExpectClipboardUntouched() {
        EXPECT_EQ(ClipboardText(), std::make_pair(true, std::string("before")));
        EXPECT_FALSE(ClipboardUnicodeText().first && ClipboardUnicodeText().second != L"before");
    }

    ClipboardTestLock m_clipboardLock;
};

// No global block of 2 GiB fits a 32-bit process: the allocation that precedes the copy fails.
bool HugeAllocationFails() {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(INT_MAX) + 1);
    if (h) ::GlobalFree(h);
    return h == nullptr;
}

}  // namespace

TEST_F(ViewerCopyTest, TextGoesOnTheClipboardUpToTheFirstZero) {
    struct {
        const char* name;
        std::string bytes;
        int nCount;
        BOOL bOk;
        std::string text;
    } cases[] = {
        {"plain", "abc", 3, TRUE, "abc"},
        {"line_ends_kept", "a\r\nb\rc\n", 7, TRUE, "a\r\nb\rc\n"},
        {"zero_ends_it", std::string("ab\0cd", 5), 5, TRUE, "ab"},
        {"count_cuts", "abcdef", 2, TRUE, "ab"},
        {"high_bytes_as_they_are", "\xE9\xFF", 2, TRUE, "\xE9\xFF"},
        {"nothing", "abc", 0, FALSE, "before"},
        {"negative_count", "abc", -5, FALSE, "before"},
    };
    for (const auto& c : cases) {
        PutClipboardText("before");
        EXPECT_EQ(m_ctrl.CopyToClipboard(c.bytes.data(), c.nCount), c.bOk) << c.name;
        EXPECT_EQ(ClipboardText(), std::make_pair(true, c.text)) << c.name;
    }
    EXPECT_FALSE(m_ctrl.CopyToClipboard(nullptr, 3));
    ExpectClipboardUntouched();
}

TEST_F(ViewerCopyTest, Utf16GoesOnTheClipboardAsUnicodeText) {
    struct {
        const char* name;
        std::string bytes;
        BOOL bOk;
        std::wstring text;
    } cases[] = {
        {"two_units", std::string("h\0i\0", 4), TRUE, L"hi"},
        {"odd_byte_dropped", std::string("h\0i\0!", 5), TRUE, L"hi"},
        {"zero_unit_ends_it", std::string("a\0\0\0b\0", 6), TRUE, L"a"},
        {"zero_high_byte_is_no_zero_unit", std::string("\0\x01z\0", 4), TRUE, L"\x0100z"},
        {"mark_left_out", std::string("\xFF\xFEo\0k\0", 6), TRUE, L"ok"},
        {"non_latin", std::string("\x3A\x04\x30\x04", 4), TRUE, L"\x043A\x0430"},
    };
    for (const auto& c : cases) {
        PutClipboardText("before");
        EXPECT_EQ(m_ctrl.CopyToClipboardUnicode(c.bytes.data(), static_cast<int>(c.bytes.size())), c.bOk)
            << c.name;
        EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, c.text)) << c.name;
    }
    // Less than one unit is nothing.
    PutClipboardText("before");
    EXPECT_FALSE(m_ctrl.CopyToClipboardUnicode("x", 1));
    EXPECT_FALSE(m_ctrl.CopyToClipboardUnicode(nullptr, 4));
    ExpectClipboardUntouched();
}

TEST_F(ViewerCopyTest, FailedAllocationLeavesTheClipboardAsItWas) {
    if (!HugeAllocationFails()) GTEST_SKIP() << "this process can allocate 2 GiB";
    // The text ends at its first zero, so nothing beyond it is read whatever the count says.
    EXPECT_FALSE(m_ctrl.CopyToClipboard("abc", INT_MAX));
    ExpectClipboardUntouched();
    EXPECT_FALSE(m_ctrl.CopyToClipboardUnicode(reinterpret_cast<const char*>(L"abc"), INT_MAX));
    ExpectClipboardUntouched();
}

// ---- the copy command ----

// A selection made by offsets may begin or end inside a unit; the copy takes the file's whole
// units, and only the file's own signature is left out.
TEST_F(ViewerCopyTest, Utf16SelectionsCopyWholeUnitsOfTheFile) {
    ASSERT_TRUE(OpenBytes(testtext::Utf16Bytes(u"hello\xFEFFworld"), 0, "u16.txt"));
    ASSERT_EQ(m_ctrl.m_nDisplayType, DISPLAY_UNICODE);
    struct {
        const char* name;
        DWORD dwStart, dwEnd;
        std::wstring text;
    } cases[] = {
        {"aligned", 2, 6, L"he"},
        {"odd_start", 3, 7, L"hel"},
        {"odd_end", 2, 5, L"he"},
        {"from_the_signature", 0, 6, L"he"},
        {"inside_the_signature", 1, 6, L"he"},
        {"feff_in_the_text_kept", 12, 16, L"\xFEFFw"},
        {"odd_start_before_feff", 11, 16, L"o\xFEFFw"},
    };
    for (const auto& c : cases) {
        PutClipboardText("before");
        ASSERT_TRUE(m_ctrl.SetSelection(c.dwStart, 0, c.dwEnd, 0)) << c.name;
        EXPECT_TRUE(m_ctrl.CopySelection()) << c.name;
        EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, c.text)) << c.name;
    }
}

namespace {

// Selection text of a file: what Ctrl+A then Ctrl+C (or Ctrl+Insert) leaves on the clipboard.
void SelectAllAndCopy(CBFViewCtrl& ctrl, UINT nCopyKey) {
    HeldKeys keys({VK_CONTROL});
    ctrl.SendMessage(WM_KEYDOWN, 'A', 1);
    ctrl.SendMessage(WM_KEYDOWN, nCopyKey, 1);
}

// Letters and line ends, no zero byte: every byte of a copy shows on the clipboard.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = (i % 64 == 63) ? '\n' : static_cast<char>('a' + i % 26);
    return s;
}

}  // namespace

TEST_F(ViewerCopyTest, SelectAllThenCopyGivesTheFileUpToItsFirstZero) {
    struct {
        const char* name;
        std::string bytes;
        UINT nKey;
        std::string text;
    } cases[] = {
        {"ascii_ctrl_c", "hello\r\nworld\n", 'C', "hello\r\nworld\n"},
        {"ascii_ctrl_insert", "one\ntwo", VK_INSERT, "one\ntwo"},
        {"zero_byte", std::string("ab\0cd\n", 6), 'C', "ab"},
        {"binary", std::string("\x01\x02\x03z\x04\0\x05", 7), 'C', "\x01\x02\x03z\x04"},
        {"high_bytes", "\xE9t\xE9\n", VK_INSERT, "\xE9t\xE9\n"},
    };
    int nFile = 0;
    for (const auto& c : cases) {
        PutClipboardText("before");
        const std::string name = "c" + std::to_string(nFile++) + ".dat";
        ASSERT_TRUE(OpenBytes(c.bytes, 0, name.c_str())) << c.name;
        SelectAllAndCopy(m_ctrl, c.nKey);
        EXPECT_EQ(ClipboardText(), std::make_pair(true, c.text)) << c.name;
        EXPECT_EQ(m_ctrl.m_pMode->SelectionText(), nullptr) << c.name;
        // The selection stays.
        EXPECT_EQ(m_ctrl.m_pMode->SelEnd(), static_cast<LONGLONG>(c.bytes.size()) + 1) << c.name;
    }
}

TEST_F(ViewerCopyTest, UnicodeFileIsCopiedAsUnicodeText) {
    ASSERT_TRUE(OpenBytes(std::string("\xFF\xFEh\0\xE9\0\r\0\n\0\x3A\x04", 12)));
    ASSERT_EQ(m_ctrl.m_nDisplayType, DISPLAY_UNICODE);
    SelectAllAndCopy(m_ctrl, 'C');
    EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, std::wstring(L"h\xE9\r\n\x043A")));

    // A part of it, from the first character on.
    m_ctrl.SetSelection(2, 0, 6, 0);
    EXPECT_TRUE(m_ctrl.CopySelection());
    EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, std::wstring(L"h\xE9")));
}

TEST_F(ViewerCopyTest, NothingToCopyLeavesTheClipboard) {
    EXPECT_FALSE(m_ctrl.CopySelection()) << "no display mode";
    {
        HeldKeys keys({VK_CONTROL});
        m_ctrl.SendMessage(WM_KEYDOWN, 'C', 1);
    }
    ExpectClipboardUntouched();
    ASSERT_TRUE(OpenBytes("text\n"));
    EXPECT_TRUE(m_ctrl.CopySelection()) << "no selection";
    ExpectClipboardUntouched();
    // C alone copies nothing.
    m_ctrl.SetSelection(0, 0, 0xFFFFFFFF, -1);
    m_ctrl.SendMessage(WM_KEYDOWN, 'C', 1);
    ExpectClipboardUntouched();
}

TEST_F(ViewerCopyTest, SelectionInTheViewIsCopiedFromIt) {
    ASSERT_TRUE(OpenBytes("0123456789\n"));
    m_ctrl.SetSelection(3, 0, 7, 0);
    const BYTE* p = nullptr;
    EXPECT_EQ(m_ctrl.m_pMode->ReadSelection(&p), 4);
    EXPECT_EQ(p, m_ctrl.m_file.View() + 3) << "no copy is made";
    EXPECT_EQ(m_ctrl.m_pMode->SelectionText(), nullptr);
    EXPECT_TRUE(m_ctrl.CopySelection());
    EXPECT_EQ(ClipboardText(), std::make_pair(true, std::string("3456")));
}

// ---- selections beyond the clipboard limit ----

namespace {

class ViewerBigCopyTest : public ViewerCopyTest {
protected:
    void SetUp() override {
        ViewerCopyTest::SetUp();
        m_pszSavedName = theApp.m_pszAppName;
        theApp.m_pszAppName = "VORTANE";  // the plug-in's title, as its start-up sets it
        m_bytes = Pattern(static_cast<size_t>(SELECTION_READ_LIMIT) + 4096);
        ASSERT_TRUE(OpenBytes(m_bytes, 0, "big.txt"));
        ASSERT_LT(static_cast<LONGLONG>(m_ctrl.m_file.ViewLength()), SELECTION_READ_LIMIT);
    }
    void TearDown() override { theApp.m_pszAppName = m_pszSavedName; }

    // Copies the first nCount bytes with the question answered, and the Save As dialog
    // driven after Yes. The boxes of the control are the ones captioned with the title.
    BOOL CopyFirst(LONGLONG nCount, int nAnswer, FileDialogDriver::Action action,
                   const std::string& typed = {}) {
        m_ctrl.SetSelection(0, 0, static_cast<DWORD>(nCount), 0);
        if (nAnswer != IDYES) {
            MessageBoxWatcher boxes(nAnswer);
            const BOOL bResult = m_ctrl.CopySelection();
            for (const auto& b : boxes.Boxes()) {
                EXPECT_EQ(b.caption, "VORTANE");
                m_boxes.push_back(b.text);
            }
            return bResult;
        }
        // The Save As dialog and its own overwrite question belong to the driver alone.
        MessageBoxWatcher boxes(IDYES, "VORTANE");
        FileDialogDriver driver(action, typed, IDYES);
        const BOOL bResult = m_ctrl.CopySelection();
        m_driverError = driver.Finish();
        m_proposed = driver.ProposedName();
        m_bOverwriteAsked = driver.OverwriteAsked();
        for (const auto& b : boxes.Boxes()) m_boxes.push_back(b.text);
        return bResult;
    }

    std::string m_bytes;
    const char* m_pszSavedName = nullptr;
    std::vector<std::string> m_boxes;
    std::string m_driverError;
    std::string m_proposed;
    bool m_bOverwriteAsked = false;
};

const char kTooBig[] = "Selected text is to big for the clipboard!\rDo you want to save it to a file instead ?";
const char kSameFile[] = "The selection cannot be saved over the file that is shown.";

}  // namespace

TEST_F(ViewerBigCopyTest, TenMebibytesOutsideTheViewAreReadAndCopied) {
    EXPECT_TRUE(CopyFirst(SELECTION_READ_LIMIT, IDNO, FileDialogDriver::Action::Cancel));
    EXPECT_TRUE(m_boxes.empty());
    const auto clip = ClipboardText();
    ASSERT_TRUE(clip.first);
    EXPECT_EQ(clip.second.size(), static_cast<size_t>(SELECTION_READ_LIMIT));
    EXPECT_TRUE(clip.second == m_bytes.substr(0, static_cast<size_t>(SELECTION_READ_LIMIT)));
    EXPECT_EQ(m_ctrl.m_pMode->SelectionText(), nullptr) << "the buffer goes with the command";
}

TEST_F(ViewerBigCopyTest, OneByteMoreAsksAndNoKeepsEverything) {
    EXPECT_FALSE(CopyFirst(SELECTION_READ_LIMIT + 1, IDNO, FileDialogDriver::Action::Cancel));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], kTooBig);
    ExpectClipboardUntouched();
    EXPECT_EQ(m_ctrl.m_pMode->SelEnd(), SELECTION_READ_LIMIT + 2);
}

TEST_F(ViewerBigCopyTest, YesSavesTheSelectionToTheChosenFile) {
    const std::string target = m_dir.File("saved");  // the dialog adds ".txt"
    EXPECT_TRUE(CopyFirst(SELECTION_READ_LIMIT + 1, IDYES, FileDialogDriver::Action::Save, target));
    EXPECT_EQ(m_driverError, "");
    EXPECT_EQ(m_proposed, "Unknown.txt");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], kTooBig);
    bool bOk = false;
    const std::string saved = testpaths::ReadFileBytes(target + ".txt", &bOk);
    ASSERT_TRUE(bOk);
    EXPECT_EQ(saved.size(), static_cast<size_t>(SELECTION_READ_LIMIT) + 1);
    EXPECT_TRUE(saved == m_bytes.substr(0, saved.size()));
    ExpectClipboardUntouched();
}

TEST_F(ViewerBigCopyTest, CancelledSaveAsSavesNothing) {
    EXPECT_TRUE(CopyFirst(SELECTION_READ_LIMIT + 1, IDYES, FileDialogDriver::Action::Cancel));
    EXPECT_EQ(m_driverError, "");
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(testpaths::FileExists(m_dir.File("Unknown.txt")));
    ExpectClipboardUntouched();
}

TEST_F(ViewerBigCopyTest, SavingOverTheShownFileIsRefusedUnderAnyName) {
    char szShort[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameA(Path("big.txt").c_str(), szShort, MAX_PATH), 0u);
    ASSERT_NE(std::string(szShort), Path("big.txt")) << "the file has a short name of its own";
    for (const std::string& name : {Path("big.txt"), std::string(szShort)}) {
        m_boxes.clear();
        EXPECT_TRUE(CopyFirst(SELECTION_READ_LIMIT + 1, IDYES, FileDialogDriver::Action::Save, name)) << name;
        EXPECT_EQ(m_driverError, "") << name;
        EXPECT_TRUE(m_bOverwriteAsked) << name << ": the dialog asked first, and was told Yes";
        ASSERT_EQ(m_boxes.size(), 2u) << name;
        EXPECT_EQ(m_boxes[0], kTooBig);
        EXPECT_EQ(m_boxes[1], kSameFile);
        bool bOk = false;
        EXPECT_TRUE(testpaths::ReadFileBytes(Path("big.txt"), &bOk) == m_bytes) << name;
        EXPECT_TRUE(bOk);
        // The file is still shown.
        ASSERT_NE(m_ctrl.m_pMode, nullptr);
        EXPECT_EQ(RowText(m_ctrl.m_pMode->TopLine()), m_bytes.substr(0, 63));
    }
}

TEST_F(ViewerCopyTest, SelectionReachingOutsideTheViewIsReadFromTheFile) {
    const std::string bytes = Pattern(1 << 20);
    ASSERT_TRUE(OpenBytes(bytes, 0, "mib.txt"));
    m_ctrl.ScrollToBottom();
    const CFileWindow& file = m_ctrl.m_file;
    ASSERT_GT(file.ViewStart(), 0) << "the view has left the start of the file";
    struct {
        const char* name;
        LONGLONG nFirst, nEnd;
    } cases[] = {
        {"from_the_first_byte", 0, 100},
        {"into_the_view", file.ViewStart() - 10, file.ViewStart() + 10},
        {"the_whole_file", 0, static_cast<LONGLONG>(bytes.size())},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_ctrl.SetSelection(static_cast<DWORD>(c.nFirst), 0, static_cast<DWORD>(c.nEnd), 0));
        const BYTE* p = nullptr;
        const int n = m_ctrl.m_pMode->ReadSelection(&p);
        ASSERT_EQ(n, c.nEnd - c.nFirst) << c.name;
        EXPECT_EQ(p, m_ctrl.m_pMode->SelectionText()) << c.name;
        EXPECT_TRUE(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) ==
                    bytes.substr(static_cast<size_t>(c.nFirst), static_cast<size_t>(n)))
            << c.name;
        EXPECT_TRUE(m_ctrl.CopySelection());
        EXPECT_EQ(m_ctrl.m_pMode->SelectionText(), nullptr);
        const auto clip = ClipboardText();
        EXPECT_TRUE(clip.first && clip.second == bytes.substr(static_cast<size_t>(c.nFirst), static_cast<size_t>(n)))
            << c.name;
    }
}

TEST_F(ViewerCopyTest, ASelectionThatCannotBeReadCopiesNothing) {
    const std::string bytes = Pattern(1 << 20);
    ASSERT_TRUE(OpenBytes(bytes, 0, "gone.txt"));
    m_ctrl.ScrollToBottom();
    ASSERT_TRUE(m_ctrl.SetSelection(0, 0, 100, 0));
    // The selection is read by the path; a path that no longer names the file reads nothing.
    FileWindowProbe::Path(m_ctrl.m_file) = Path("elsewhere.txt").c_str();
    EXPECT_TRUE(m_ctrl.CopySelection());
    ExpectClipboardUntouched();
    EXPECT_EQ(m_ctrl.m_pMode->SelectionText(), nullptr);
}
