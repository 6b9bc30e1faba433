// The clipboard blocks made from a selection's bytes, and the UTF-16 unit grid a selection is
// widened to before it is copied.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/modes/ClipboardText.h"

namespace {

std::string Ansi(const std::string& bytes, size_t nCount) {
    std::string out(ClipboardText::AnsiSize(nCount), '\x7F');
    ClipboardText::FillAnsi(&out[0], bytes.data(), nCount);
    return out;
}

// The block as units, its closing zero included; the bytes start one byte into the buffer,
// so reads that assume alignment show.
std::u16string Unicode(const std::string& bytes, bool bSignature) {
    const std::string shifted = "-" + bytes;
    const auto* p = reinterpret_cast<const unsigned char*>(shifted.data() + 1);
    std::vector<std::uint16_t> out(ClipboardText::UnicodeUnits(bytes.size(), p, bSignature) + 1, 0x7F7F);
    ClipboardText::FillUnicode(out.data(), p, bytes.size(), bSignature);
    return std::u16string(out.begin(), out.end());
}

}  // namespace

TEST(ClipboardText, AnsiEndsAtTheFirstZeroAndIsZeroFilled) {
    struct {
        const char* name;
        std::string bytes;
        size_t nCount;
        std::string block;
    } cases[] = {
        {"plain", "abc", 3, std::string("abc\0", 4)},
        {"count_cuts", "abcdef", 2, std::string("ab\0", 3)},
        {"zero_ends_it", std::string("ab\0cd", 5), 5, std::string("ab\0\0\0\0", 6)},
        {"high_bytes", "\xE9\xFF", 2, std::string("\xE9\xFF\0", 3)},
        {"nothing", "", 0, std::string("\0", 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(Ansi(c.bytes, c.nCount), c.block) << c.name;
}

TEST(ClipboardText, UnicodeTakesWholeUnitsAndDropsOnlyTheSignature) {
    struct {
        const char* name;
        std::string bytes;
        bool bSignature;
        std::u16string block;
    } cases[] = {
        {"two_units", std::string("h\0i\0", 4), false, std::u16string(u"hi\0", 3)},
        {"odd_byte_dropped", std::string("h\0i\0!", 5), false, std::u16string(u"hi\0", 3)},
        {"zero_unit_ends_it", std::string("a\0\0\0b\0", 6), false, std::u16string(u"a\0\0\0", 4)},
        {"high_byte_only", std::string("\0\x01", 2), false, std::u16string(u"\x0100\0", 2)},
        {"signature_dropped", std::string("\xFF\xFEo\0", 4), true, std::u16string(u"o\0", 2)},
        {"feff_as_text_kept", std::string("\xFF\xFEo\0", 4), false, std::u16string(u"\xFEFFo\0", 3)},
        {"signature_flag_without_mark", std::string("o\0k\0", 4), true, std::u16string(u"ok\0", 3)},
        {"only_the_signature", std::string("\xFF\xFE", 2), true, std::u16string(u"\0", 1)},
        {"half_a_unit", std::string("x", 1), false, std::u16string(u"\0", 1)},
        {"surrogate_pair", std::string("\x3D\xD8\x00\xDE", 4), false, std::u16string(u"\xD83D\xDE00\0", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Unicode(c.bytes, c.bSignature), c.block) << c.name;
}

TEST(ClipboardText, SelectionsWidenToTheFilesUnitGrid) {
    struct {
        const char* name;
        long long nFirst, nCount, nFileSize;
        long long nGridFirst, nGridCount;
    } cases[] = {
        {"aligned", 2, 4, 10, 2, 4},
        {"odd_start", 3, 4, 10, 2, 6},
        {"odd_end", 2, 3, 10, 2, 4},
        {"one_odd_byte", 5, 1, 10, 4, 2},
        {"inside_the_signature", 1, 3, 10, 0, 4},
        {"half_unit_at_the_end_left_out", 6, 3, 9, 6, 2},
        {"only_the_half_unit", 8, 1, 9, 8, 0},
        {"whole_file", 0, 10, 10, 0, 10},
    };
    for (const auto& c : cases) {
        long long nFirst = c.nFirst, nCount = c.nCount;
        ClipboardText::ToUnitGrid(&nFirst, &nCount, c.nFileSize);
        EXPECT_EQ(nFirst, c.nGridFirst) << c.name;
        EXPECT_EQ(nCount, c.nGridCount) << c.name;
    }
}
