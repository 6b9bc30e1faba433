// Shift-JIS character steps: forwards from a table, and every backward edge against stepping
// forwards from the start on all short strings of the bytes where the ranges change.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "viewer/modes/FindSource.h"
#include "viewer/modes/PairBoundaries.h"
#include "viewer/modes/ShiftJis.h"

namespace {

const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

std::string Hex(const BYTE* p, size_t n) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

struct LengthCase {
    const char* name;
    std::string bytes;
    UINT nLength;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ShiftJisLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ShiftJisLengthTest, LengthOfTheFirstCharacter) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(c.nLength, ShiftJis::CharLength(B(c.bytes), B(c.bytes) + c.bytes.size()));
}

// Each edge of the lead and trail ranges, from both sides.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ShiftJisLengthTest,
    ::testing::Values(LengthCase{"nothing", "", 0}, LengthCase{"ascii", "AB", 1},
                      LengthCase{"kanji", "\x88\x9F", 2},  // U+4E9C
                      LengthCase{"first_lead", "\x81\x40", 2}, LengthCase{"before_first_lead", "\x80\x40", 1},
                      LengthCase{"last_lead_of_first_block", "\x9F\xFC", 2},
                      LengthCase{"after_first_block", "\xA0\x40", 1},
                      LengthCase{"half_width_katakana", "\xA1\x81", 1}, LengthCase{"last_katakana", "\xDF\x40", 1},
                      LengthCase{"first_lead_of_second_block", "\xE0\x40", 2},
                      LengthCase{"last_lead", "\xFC\x80", 2}, LengthCase{"after_last_lead", "\xFD\x40", 1},
                      LengthCase{"trail_below_range", "\x81\x3F", 1}, LengthCase{"trail_7E", "\x81\x7E", 2},
                      LengthCase{"trail_gap_7F", "\x81\x7F", 1}, LengthCase{"trail_80", "\x81\x80", 2},
                      LengthCase{"trail_A0", "\x81\xA0", 2}, LengthCase{"last_trail", "\x81\xFC", 2},
                      LengthCase{"trail_above_range", "\x81\xFD", 1}, LengthCase{"line_end_after_lead", "\x81\n", 1},
                      LengthCase{"lead_at_the_end", "\x81", 1}),
    [](const ::testing::TestParamInfo<LengthCase>& i) { return std::string(i.param.name); });

struct EdgeCase {
    const char* name;
    std::string bytes;
    size_t nData;  // where the known boundary is
    size_t nAt;
    size_t nStart;      // CharStart(nData, nAt)
    size_t nBefore;     // CutBefore(nData, nAt)
    size_t nAfter;      // CutAfter(nData, nAt)
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class ShiftJisEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ShiftJisEdgeTest, MovesToABoundary) {
    const EdgeCase& c = GetParam();
    const BYTE* p = B(c.bytes);
    const BYTE* pEnd = p + c.bytes.size();
    EXPECT_EQ(c.nStart, static_cast<size_t>(ShiftJis::CharStart(p + c.nData, p + c.nAt, pEnd) - p));
    EXPECT_EQ(c.nBefore, static_cast<size_t>(ShiftJis::CutBefore(p + c.nData, p + c.nAt, pEnd) - p));
    EXPECT_EQ(c.nAfter, static_cast<size_t>(ShiftJis::CutAfter(p + c.nData, p + c.nAt, pEnd) - p));
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ShiftJisEdgeTest,
    ::testing::Values(
        EdgeCase{"on_a_boundary", "ab\x88\x9F" "c", 0, 2, 2, 2, 2},
        EdgeCase{"inside_a_kanji", "ab\x88\x9F" "c", 0, 3, 2, 2, 4},
        // A trail byte 40..7E that reads as ASCII is the kanji's second half.
        EdgeCase{"trail_that_looks_ascii", "a\x83\x41", 0, 2, 1, 1, 3},
        // Hiragana whose trails are lead bytes too: only the run's start settles them.
        EdgeCase{"run_of_leads_even", "a\x82\xE0\x82\xE1\x82\xF1", 0, 5, 5, 5, 5},
        EdgeCase{"run_of_leads_odd", "a\x82\xE0\x82\xE1\x82\xF1", 0, 6, 5, 5, 7},
        EdgeCase{"run_from_the_data_start", "\x82\xE0\x82\xE1", 0, 3, 2, 2, 4},
        // A start given inside a run of leads is believed: the answer follows it.
        EdgeCase{"run_from_a_boundary_taken_on_trust", "\x82\xE0\x82\xE1", 1, 3, 3, 3, 3},
        // A byte that is no lead ends a character: the start given is not needed behind it.
        EdgeCase{"start_not_needed_behind_a_non_lead", "\x81\x40\x82\xA0", 1, 3, 2, 2, 4},
        EdgeCase{"lead_without_trail", "\x82\x20\x82", 0, 1, 1, 1, 1},
        EdgeCase{"lead_at_the_end", "ab\x82", 0, 2, 2, 2, 2},
        EdgeCase{"at_the_end", "ab\x82\xA0", 0, 4, 4, 4, 4},
        // A row of one double-byte character is cut after it.
        EdgeCase{"one_character_row", "\x88\x9F" "a", 0, 1, 0, 2, 2}),
    [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

TEST(ShiftJisSureBoundary, WhateverCameBefore) {
    const struct {
        std::string bytes;
        size_t nSure;
    } cases[] = {
        {"", 0},
        {"a", 1},                          // a trail or a letter: a character ends after it
        {"\n\x88\x9F", 0},                 // no trail: a character starts at it
        {"\x88\x9F", 2},                   // 88 is a lead: 9F may be its trail or start a kanji
        {"\x82\xE0\x82\xE1\x82\xA0", 6},   // leads throughout, then A0, a trail that leads nothing
        {"\x82\xE0\x82\xE1\x20", 4},       // the space is no trail
        {"\x82\xE0\x82", 3},               // no sure place before the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nSure, static_cast<size_t>(ShiftJis::FirstSureBoundary(B(c.bytes), B(c.bytes) + c.bytes.size()) -
                                                B(c.bytes)))
            << Hex(B(c.bytes), c.bytes.size());
}

// The bytes where a range begins or ends: 3F/40 where the trails begin, 7E/7F/80 around their
// gap, 80/81 where the leads begin, 9F/A0 where the first block of leads ends, DF/E0 where the
// second begins, FC/FD where both end.
const BYTE kAlphabet[] = {0x3F, 0x40, 0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC, 0xFD};
constexpr size_t kLetters = sizeof(kAlphabet);
constexpr size_t kMaxLength = 6;

using Flags = std::array<bool, kMaxLength + 1>;

// Boundaries of s[from..n) stepping forwards from from, as flags over 0..n.
Flags Boundaries(const BYTE* s, size_t n, size_t from) {
    Flags b{};
    for (size_t i = from; i <= n;) {
        b[i] = true;
        if (i == n) break;
        i += ShiftJis::CharLength(s + i, s + n);
    }
    return b;
}

// Every string of up to kMaxLength bytes over the alphabet, held in a block of exactly its
// length so that a read past the end is the sanitizer's to report.
TEST(ShiftJisBruteForce, BackwardEdgesMatchForwardStepping) {
    for (size_t n = 0; n <= kMaxLength; ++n) {
        std::unique_ptr<BYTE[]> block(new BYTE[n ? n : 1]);
        BYTE* s = block.get();
        const BYTE* pEnd = s + n;
        std::vector<size_t> digit(n, 0);
        for (;;) {
            for (size_t i = 0; i < n; ++i) s[i] = kAlphabet[digit[i]];
            const Flags b = Boundaries(s, n, 0);
            for (size_t p = 0; p <= n; ++p) {
                size_t nStart = p;
                while (!b[nStart]) --nStart;
                size_t nNext = p;
                while (!b[nNext]) ++nNext;
                // From any known start, and from a wrong one where a byte other than a lead
                // stands between it and p.
                bool bNonLeadBetween = false;
                for (size_t d = p + 1; d-- > 0;) {
                    if (d < p && !ShiftJis::IsLead(s[d])) bNonLeadBetween = true;
                    if (!b[d] && !bNonLeadBetween) continue;
                    if (ShiftJis::CharStart(s + d, s + p, pEnd) != s + nStart) {
                        ADD_FAILURE() << "CharStart of " << Hex(s, n) << " from " << d << " at " << p;
                        return;
                    }
                    if (!b[d] || d == p) continue;
                    const size_t nBefore = nStart > d ? nStart : (nStart == p ? p : nNext);
                    if (ShiftJis::CutBefore(s + d, s + p, pEnd) != s + nBefore ||
                        ShiftJis::CutAfter(s + d, s + p, pEnd) != s + nNext) {
                        ADD_FAILURE() << "cuts of " << Hex(s, n) << " from " << d << " at " << p;
                        return;
                    }
                }
                // Sure: a boundary both when p starts a character and when it ends one (a
                // lead before it, which is possible only for a trail byte).
                const Flags a = Boundaries(s, n, p);
                const Flags t = p < n && ShiftJis::IsTrail(s[p]) ? Boundaries(s, n, p + 1) : a;
                size_t nSure = p;
                while (!(a[nSure] && t[nSure])) ++nSure;
                if (ShiftJis::FirstSureBoundary(s + p, pEnd) != s + nSure) {
                    ADD_FAILURE() << "FirstSureBoundary of " << Hex(s, n) << " at " << p;
                    return;
                }
            }
            size_t k = 0;
            while (k < n && ++digit[k] == kLetters) digit[k++] = 0;
            if (k == n) break;
        }
    }
}

}  // namespace

// A find's match read back through its source: whether it begins and ends between
// characters, against stepping forwards from the start, over lead runs longer than the chunks
// it reads back in.
namespace {

class StringSource : public FindSource {
public:
    explicit StringSource(const std::string& s) : m_s(s) {}
    const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) override {
        if (nOffset < 0 || static_cast<size_t>(nOffset) + nLength > m_s.size()) return nullptr;
        return reinterpret_cast<const uint8_t*>(m_s.data()) + nOffset;
    }

private:
    std::string m_s;
};

}  // namespace

TEST(ShiftJisMatchBoundaries, AgreeWithSteppingFromTheStart) {
    const std::string runs[] = {"", "\x83", std::string(63, '\x88'), std::string(64, '\x88'),
                                std::string(129, '\x88'), std::string(130, '\x88')};
    for (const std::string& run : runs) {
        for (const char* tail : {"A", "a\x83" "A", "\x41\x41", " z", "\x7F"}) {
            const std::string text = "x" + run + tail;
            StringSource source(text);
            std::vector<bool> starts(text.size() + 1, false);
            for (size_t i = 0; i < text.size();)
                starts[i] = true, i += ShiftJis::CharLength(B(text) + i, B(text) + text.size());
            starts[text.size()] = true;
            for (size_t at = 0; at <= text.size(); ++at) {
                EXPECT_EQ(starts[at], PairBoundaries::StartsCharacter(source, static_cast<int64_t>(at),
                                                                     static_cast<int64_t>(text.size())))
                    << "run of " << run.size() << ", tail " << Hex(B(tail), std::char_traits<char>::length(tail))
                    << ", at " << at;
            }
        }
    }
    // A match is one when both its ends are.
    StringSource kana(std::string("a\x83\x41" "A"));
    EXPECT_TRUE(PairBoundaries::Hold(kana, 0, 1, 4));
    EXPECT_FALSE(PairBoundaries::Hold(kana, 2, 1, 4));
    EXPECT_TRUE(PairBoundaries::Hold(kana, 3, 1, 4));
    EXPECT_FALSE(PairBoundaries::Hold(kana, 0, 2, 4));
}
