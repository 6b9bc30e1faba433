// Copying the viewer's selection: the clipboard steps for 8-bit and UTF-16 text, and the
// copy command driven by the keys.
#include <gtest/gtest.h>

#include <climits>
#include <string>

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
