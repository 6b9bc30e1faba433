// UTF-8 decoding as the viewer shows and copies it, and where a row cut at the piece limit ends.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "viewer/modes/Utf8Text.h"

namespace {

const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<unsigned> units;
    std::vector<unsigned> starts;  // byte offset of each unit's character
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesAndMapsUnitsBack) {
    const DecodeCase& c = GetParam();
    WCHAR out[64];
    WORD starts[64];
    const int n = Utf8Text::Decode(B(c.bytes), static_cast<UINT>(c.bytes.size()), out, starts, 64);
    ASSERT_EQ(c.units.size(), static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(c.units[k], static_cast<unsigned>(out[k])) << "unit " << k;
        EXPECT_EQ(c.starts[k], static_cast<unsigned>(starts[k])) << "unit " << k;
    }
    // The clipboard's conversion gives the same units.
    ASSERT_EQ(c.units.size(), Utf8Text::Utf16Length(B(c.bytes), c.bytes.size()));
    std::vector<WCHAR> copy(c.units.size() + 1, 0x1234);
    Utf8Text::ToUtf16(B(c.bytes), c.bytes.size(), copy.data());
    for (size_t k = 0; k < c.units.size(); ++k) EXPECT_EQ(c.units[k], static_cast<unsigned>(copy[k]));
    EXPECT_EQ(0x1234u, static_cast<unsigned>(copy.back()));  // nothing written past the end
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8DecodeTest,
    ::testing::Values(
        DecodeCase{"ascii", "ab", {'a', 'b'}, {0, 1}},
        DecodeCase{"two_three_four_bytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9D\x84\x9E",
                   {0xE9, 0x65E5, 0xD834, 0xDD1E}, {0, 2, 5, 5}},
        DecodeCase{"stray_continuation", "a\x80" "b", {'a', 0xFFFD, 'b'}, {0, 1, 2}},
        DecodeCase{"invalid_lead", "\xFF\xC1\xF5", {0xFFFD, 0xFFFD, 0xFFFD}, {0, 1, 2}},
        DecodeCase{"overlong", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}, {0, 1, 2}},
        DecodeCase{"surrogate_encoded", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {0, 1, 2}},
        DecodeCase{"beyond_10ffff", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, {0, 1, 2, 3}},
        DecodeCase{"highest", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}, {0, 0}},
        DecodeCase{"broken_by_ascii", "\xE6\x97" "a", {0xFFFD, 0xFFFD, 'a'}, {0, 1, 2}},
        DecodeCase{"cut_at_end", "a\xF0\x9D\x84", {'a', 0xFFFD, 0xFFFD, 0xFFFD}, {0, 1, 2, 3}}),
    [](const ::testing::TestParamInfo<DecodeCase>& i) { return std::string(i.param.name); });

// A character whose two units do not fit is left out whole.
TEST(Utf8Decode, APairThatDoesNotFitIsLeftOut) {
    const std::string s = "a\xF0\x9D\x84\x9E";
    WCHAR out[2];
    WORD starts[2];
    EXPECT_EQ(1, Utf8Text::Decode(B(s), static_cast<UINT>(s.size()), out, starts, 2));
}

struct CutCase {
    const char* name;
    std::string bytes;
    size_t nCut;
    size_t nExpected;  // CutBefore
    size_t nAfter;     // CutAfter
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class Utf8CutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(Utf8CutTest, CutsOnACharacterBoundary) {
    const CutCase& c = GetParam();
    const BYTE* p = B(c.bytes);
    EXPECT_EQ(c.nExpected,
              static_cast<size_t>(Utf8Text::CutBefore(p, p + c.nCut, p + c.bytes.size()) - p));
    EXPECT_EQ(c.nAfter, static_cast<size_t>(Utf8Text::CutAfter(p, p + c.nCut, p + c.bytes.size()) - p));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Utf8CutTest,
    ::testing::Values(
        CutCase{"on_a_boundary", "ab\xC3\xA9", 2, 2, 2},
        CutCase{"inside_two_bytes", "ab\xC3\xA9", 3, 2, 4},
        CutCase{"inside_four_bytes_after_1", "ab\xF0\x9D\x84\x9E", 3, 2, 6},
        CutCase{"inside_four_bytes_after_3", "ab\xF0\x9D\x84\x9E", 5, 2, 6},
        CutCase{"at_the_end", "ab\xC3\xA9", 4, 4, 4},
        // Continuation bytes of no character are characters of their own: any cut will do.
        CutCase{"stray_continuations", "ab\x80\x80\x80\x80\x80", 5, 5, 5},
        // The one character of a row is kept whole: the cut moves after it.
        CutCase{"lead_at_the_row_start", "\xE6\x97\xA5", 1, 3, 3},
        CutCase{"broken_sequence", "ab\xE6\x97" "c", 3, 3, 3}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

// Where the bytes before cannot be seen, at most three continuation bytes are skipped.
TEST(Utf8Skip, SkipsAtMostThreeContinuationBytes) {
    for (const auto& c : {std::make_pair(std::string("abc"), 0), std::make_pair(std::string("\x84\x9E" "a"), 2),
                          std::make_pair(std::string("\x80\x80\x80\x80\x80"), 3), std::make_pair(std::string("\x80"), 1)}) {
        const BYTE* p = B(c.first);
        EXPECT_EQ(c.second, Utf8Text::SkipContinuation(p, p + c.first.size()) - p) << c.first;
    }
}

}  // namespace
