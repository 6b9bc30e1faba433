// Where wrapped rows break, for every rule and every encoding, with fixed widths: 10 pixels
// a character, 20 for the wide ones (CJK and beyond the BMP), tab stops every 80.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "viewer/modes/CharSteps.h"
#include "viewer/modes/RowBreak.h"

namespace {

class FixedWidths : public RowWidths {
public:
    int CharWidth(UINT ch) override { return (ch >= 0x2E80 && ch <= 0xFFEF) || ch >= 0x10000 ? 20 : 10; }
    int TabWidth() override { return 80; }
};

enum class Enc { Bytes, Utf8, Utf16 };

std::string U16(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The rows a line wraps into, each checked against the way back: the row before every row
// start is found again from the line's start.
template <class Step>
std::vector<std::string> Rows(const std::string& line, Step step, int nWidth) {
    FixedWidths widths;
    const BYTE* p = reinterpret_cast<const BYTE*>(line.data());
    const BYTE* pEnd = p + line.size();
    std::vector<std::string> rows;
    std::vector<const BYTE*> starts;
    for (const BYTE* s = p; s < pEnd;) {
        const BYTE* e = RowBreak::End(s, pEnd, step, widths, nWidth);
        EXPECT_GT(e, s);
        if (e <= s) break;
        rows.emplace_back(reinterpret_cast<const char*>(s), static_cast<size_t>(e - s));
        starts.push_back(s);
        s = e;
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        const BYTE* pRowEnd = k + 1 < starts.size() ? starts[k + 1] : pEnd;
        EXPECT_EQ(starts[k] - p, RowBreak::LastRowStart(p, pRowEnd, step, widths, nWidth) - p) << "row " << k;
    }
    return rows;
}

std::vector<std::string> Wrap(Enc enc, const std::string& line, int nWidth) {
    switch (enc) {
    case Enc::Utf8: return Rows(line, CharSteps::Utf8{}, nWidth);
    case Enc::Utf16: return Rows(line, CharSteps::Utf16{}, nWidth);
    default: return Rows(line, CharSteps::Bytes{nullptr}, nWidth);
    }
}

struct BreakCase {
    const char* name;
    Enc enc;
    std::string line;
    int nWidth;
    std::vector<std::string> rows;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class RowBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(RowBreakTest, BreaksAsTheRulesSay) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(c.rows, Wrap(c.enc, c.line, c.nWidth));
}

const std::string kJa = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three CJK characters, 3 bytes each
const std::string kPair = "\xF0\x9D\x84\x9E";                     // one character beyond the BMP

INSTANTIATE_TEST_SUITE_P(
    Rules, RowBreakTest,
    ::testing::Values(
        BreakCase{"fits_whole", Enc::Bytes, "hello", 50, {"hello"}},
        BreakCase{"fits_exactly_to_the_pixel", Enc::Bytes, "abcde", 50, {"abcde"}},
        BreakCase{"after_the_last_blank", Enc::Bytes, "one two three", 90, {"one two ", "three"}},
        BreakCase{"no_blank_cut_at_the_width", Enc::Bytes, "abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        BreakCase{"blanks_past_the_edge_stay", Enc::Bytes, "abc   def", 30, {"abc   ", "def"}},
        BreakCase{"a_leading_blank_is_no_break", Enc::Bytes, " abcdef", 30, {" ab", "cde", "f"}},
        BreakCase{"tab_reaches_its_stop", Enc::Bytes, "a\tbc", 95, {"a\t", "bc"}},
        BreakCase{"tab_is_a_blank", Enc::Bytes, "ab\tcdefghijkl", 110, {"ab\t", "cdefghijkl"}},
        BreakCase{"narrower_than_a_character", Enc::Bytes, "abc", 5, {"a", "b", "c"}},
        BreakCase{"zero_width", Enc::Bytes, "ab", 0, {"a", "b"}},
        BreakCase{"utf8_wide_never_cut", Enc::Utf8, kJa, 50, {kJa.substr(0, 6), kJa.substr(6)}},
        BreakCase{"utf8_wide_one_a_row", Enc::Utf8, kJa, 25, {kJa.substr(0, 3), kJa.substr(3, 3), kJa.substr(6)}},
        BreakCase{"utf8_beyond_bmp", Enc::Utf8, "a" + kPair + kPair, 40, {"a" + kPair, kPair}},
        BreakCase{"utf8_malformed_byte_is_one", Enc::Utf8, "ab\xFF" "cd", 30, {"ab\xFF", "cd"}},
        BreakCase{"utf8_after_ideographic_space", Enc::Utf8, kJa.substr(0, 3) + "\xE3\x80\x80" + kJa, 70,
                  {kJa.substr(0, 3) + "\xE3\x80\x80", kJa}},
        BreakCase{"utf16_after_the_blank", Enc::Utf16, U16(u"ab cd"), 40, {U16(u"ab "), U16(u"cd")}},
        BreakCase{"utf16_pair_never_cut", Enc::Utf16, U16(u"a\U0001D11E\U0001D11E"), 35,
                  {U16(u"a\U0001D11E"), U16(u"\U0001D11E")}},
        BreakCase{"utf16_lone_surrogate_is_a_unit", Enc::Utf16, U16(u"a") + std::string("\x00\xD8", 2) + U16(u"bc"), 30,
                  {U16(u"a") + std::string("\x00\xD8", 2), U16(u"bc")}},
        BreakCase{"utf16_odd_byte_at_the_end", Enc::Utf16, U16(u"abc") + "x", 30, {U16(u"abc"), "x"}}));

}  // namespace
