// The find's core from one table: each mode's encoding and folding, forward and backward from
// a position, matches across slices, the unit grid, and what is refused. The source hands out
// an exact-size copy of each range, so a read past what was asked for is a sanitizer fault.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/FindSource.h"
#include "viewer/modes/TextFind.h"

namespace {

using Fold = FindNeedle::Fold;

// A code page's letters folded to lower case as the edge builds them (Windows-1252 here).
const uint8_t* ByteFold() {
    static uint8_t t[256];
    for (int b = 0; b < 256; ++b) t[b] = static_cast<uint8_t>(b);
    for (int b = 'A'; b <= 'Z'; ++b) t[b] = static_cast<uint8_t>(b + 0x20);
    for (int b = 0xC0; b <= 0xDE; ++b)
        if (b != 0xD7) t[b] = static_cast<uint8_t>(b + 0x20);
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}

const uint16_t* UnitFold() {
    static std::vector<uint16_t> t = [] {
        std::vector<uint16_t> v(65536);
        for (unsigned u = 0; u < 65536; ++u) v[u] = static_cast<uint16_t>(u);
        for (unsigned u = 'A'; u <= 'Z'; ++u) v[u] = static_cast<uint16_t>(u + 0x20);
        for (unsigned u = 0x391; u <= 0x3A9; ++u) v[u] = static_cast<uint16_t>(u + 0x20);  // Greek
        for (unsigned u = 0x410; u <= 0x42F; ++u) v[u] = static_cast<uint16_t>(u + 0x20);  // Cyrillic
        return v;
    }();
    return t.data();
}

std::string U16(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// A needle folded by this file's tables.
FindNeedle Needle(const std::string& bytes, unsigned nUnit, Fold fold) {
    FindNeedle needle;
    needle.bytes.assign(bytes.begin(), bytes.end());
    needle.nUnit = nUnit;
    needle.fold = fold;
    needle.pByteFold = ByteFold();
    needle.pUnitFold = UnitFold();
    return needle;
}

class CopySource : public FindSource {
public:
    CopySource(const std::string& file, uint32_t nMaxAsk, int64_t nFailAt = -1)
        : m_file(file), m_nMaxAsk(nMaxAsk), m_nFailAt(nFailAt) {}
    const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) override {
        if (nOffset < 0 || nLength == 0 || nOffset + nLength > static_cast<int64_t>(m_file.size()) || nLength > m_nMaxAsk)
            ADD_FAILURE() << "asked for " << nLength << " bytes at " << nOffset;
        if (m_nFailAt >= nOffset && m_nFailAt < nOffset + nLength) return nullptr;
        m_copy.reset(new uint8_t[nLength]);
        for (uint32_t k = 0; k < nLength; ++k) m_copy[k] = static_cast<uint8_t>(m_file.at(nOffset + k));
        return m_copy.get();
    }

private:
    std::string m_file;
    uint32_t m_nMaxAsk;
    int64_t m_nFailAt;
    std::unique_ptr<uint8_t[]> m_copy;
};

struct Case {
    const char* name;
    std::string file;
    std::string needle;
    unsigned nUnit;
    Fold fold;
    int64_t nFrom;
    bool bForward;
    uint32_t nSlice;
    int64_t nMatch;  // -1: not found
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

TextFind::State RunToEnd(TextFind& find, FindSource& source, uint32_t nSlice) {
    TextFind::State s;
    int nPercent = 0;
    while ((s = find.Step(source, nSlice)) == TextFind::State::Running) {
        EXPECT_GE(find.Percent(), nPercent);
        nPercent = find.Percent();
    }
    return s;
}

class TextFindTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextFindTest, FindsWhereTheTableSays) {
    const Case& c = GetParam();
    const FindNeedle needle = Needle(c.needle, c.nUnit, c.fold);
    TextFind find(needle, static_cast<int64_t>(c.file.size()), c.nFrom, c.bForward);
    CopySource source(c.file, c.nSlice + static_cast<uint32_t>(c.needle.size()));
    const TextFind::State s = RunToEnd(find, source, c.nSlice);
    if (c.nMatch < 0) {
        EXPECT_EQ(TextFind::State::NotFound, s);
    } else {
        ASSERT_EQ(TextFind::State::Found, s);
        EXPECT_EQ(c.nMatch, find.MatchOffset());
        EXPECT_EQ(c.needle.size(), find.MatchLength());
    }
}

const std::string kEnd = "\xC3\x89t\xC3\xA9 \xC3\x89T\xC3\x89";  // "ÉtÉ ÉTÉ" in UTF-8

INSTANTIATE_TEST_SUITE_P(
    Table, TextFindTest,
    ::testing::Values(
        Case{"exact", "one two three", "two", 1, Fold::None, 0, true, 64, 4},
        Case{"exact_across_slices", "one two three", "two", 1, Fold::None, 0, true, 5, 4},
        Case{"exact_one_byte_slices", "one two three", "three", 1, Fold::None, 0, true, 1, 8},
        Case{"from_a_match_start_finds_it", "abab", "ab", 1, Fold::None, 2, true, 1, 2},
        Case{"from_past_a_match", "ab ab", "ab", 1, Fold::None, 1, true, 2, 3},
        Case{"case_kept", "One", "one", 1, Fold::None, 0, true, 64, -1},
        Case{"needle_is_the_file", "abc", "abc", 1, Fold::None, 0, true, 1, 0},
        Case{"needle_longer_than_file", "ab", "abc", 1, Fold::None, 0, true, 64, -1},
        Case{"empty_needle", "abc", "", 1, Fold::None, 0, true, 64, -1},
        Case{"from_beyond_the_file", "abc", "c", 1, Fold::None, 99, true, 64, -1},
        // A code page's letters, accented ones included; the multiplication sign is no letter.
        Case{"ansi_fold", "le CAF\xC9 noir", "caf\xE9", 1, Fold::ByteTable, 0, true, 3, 3},
        Case{"ansi_fold_sign", "\xD7", "\xF7", 1, Fold::ByteTable, 0, true, 64, -1},
        Case{"ansi_fold_caron", "\x8A" "a", "\x9A" "A", 1, Fold::ByteTable, 0, true, 1, 0},
        // Backward: the last match that ends at or before the position.
        Case{"back_ends_at_from", "ab ab ab", "ab", 1, Fold::None, 5, false, 64, 3},
        Case{"back_ends_after_from", "ab ab ab", "ab", 1, Fold::None, 4, false, 64, 0},
        Case{"back_across_slices", "xxabcxxxxxx", "abc", 1, Fold::None, 11, false, 2, 2},
        Case{"back_at_file_start", "abc", "abc", 1, Fold::None, 3, false, 1, 0},
        Case{"back_from_zero", "abc", "a", 1, Fold::None, 0, false, 64, -1},
        Case{"back_overlapping_takes_the_last_start", "xaaaax", "aa", 1, Fold::None, 6, false, 64, 3},
        Case{"back_ansi_fold", "CAF\xC9 caf\xE9 x", "Caf\xC9", 1, Fold::ByteTable, 12, false, 3, 5},
        // UTF-16: matches on the unit grid only, folding the BMP's letters.
        Case{"utf16_grid", "x" + U16(u"AB") + "x" + U16(u"AB"), U16(u"AB"), 2, Fold::None, 0, true, 2, 6},
        Case{"utf16_odd_size_file", "x" + U16(u"AB"), U16(u"AB"), 2, Fold::None, 0, true, 64, -1},
        Case{"utf16_from_odd", U16(u"ABAB"), U16(u"AB"), 2, Fold::None, 1, true, 2, 4},
        Case{"utf16_greek_fold", U16(u"\u03b1\u03b2 \u0391\u0392\u0393"), U16(u"\u03b1\u03b2\u03b3"), 2, Fold::UnitTable, 1,
             true, 2, 6},
        Case{"utf16_cyrillic_back", U16(u"\u0414\u0430 \u0434\u0410 x"), U16(u"\u0434\u0430"), 2, Fold::UnitTable, 12,
             false, 2, 6},
        Case{"utf16_kept_case", U16(u"\u0391"), U16(u"\u03b1"), 2, Fold::None, 0, true, 2, -1},
        // UTF-8: ASCII and the two-byte Latin-1 letters; a look-alike second byte after
        // another lead is a different letter (C4 80 is not C4 A0).
        Case{"utf8_latin1_fold", kEnd, "\xC3\xA9t\xC3\xA9", 1, Fold::Utf8Latin1, 1, true, 1, 6},
        Case{"utf8_latin1_back", kEnd, "\xC3\xA9T\xC3\xA9", 1, Fold::Utf8Latin1, 6, false, 1, 0},
        Case{"utf8_other_lead", "\xC4\x80", "\xC4\xA0", 1, Fold::Utf8Latin1, 0, true, 64, -1},
        Case{"utf8_times_sign", "\xC3\x97", "\xC3\xB7", 1, Fold::Utf8Latin1, 0, true, 64, -1},
        // A needle that begins inside a character folds after the file's lead before it,
        // on either side of a slice's start.
        Case{"utf8_trail_first", "a\xC3\x89", "\xA9", 1, Fold::Utf8Latin1, 0, true, 1, 2},
        Case{"utf8_trail_first_back", "a\xC3\x89z", "\xA9", 1, Fold::Utf8Latin1, 4, false, 1, 2},
        Case{"utf8_kept_case", kEnd, "\xC3\xA9T", 1, Fold::None, 0, true, 64, -1}));

// The scan skips many bytes at a time to the few that can begin a match: a match is found at
// every place of a long run, from the first to the last, next to a decoy that begins like it
// on the side the scan comes from, in each fold and both directions (backward from the end).
TEST(TextFindTest, EveryPlaceOfALongRunIsFound) {
    struct {
        const char* name;
        std::string filler, decoy, inFile, needle;
        unsigned nUnit;
        Fold fold;
    } kinds[] = {
        {"exact", ".", "ne", "needle", "needle", 1, Fold::None},
        {"ansi", ".", "Ne", "NEEDL\xC9", "needl\xE9", 1, Fold::ByteTable},
        {"utf16", U16(u"."), U16(u"\u041f"), U16(u"\u041f\u0420\u0418"), U16(u"\u043f\u0440\u0438"), 2,
         Fold::UnitTable},
        {"utf8", ".", "n", "N\xC3\x89" "e", "n\xC3\xA9" "E", 1, Fold::Utf8Latin1},
    };
    for (const auto& k : kinds) {
        const size_t nUnits = 100;
        const FindNeedle needle = Needle(k.needle, k.nUnit, k.fold);
        for (bool bForward : {true, false}) {
            const std::string piece = bForward ? k.decoy + k.inFile : k.inFile + k.decoy;
            for (size_t at = 0; at + piece.size() / k.nUnit <= nUnits; ++at) {
                std::string file;
                for (size_t i = 0; i < nUnits; ++i) file += k.filler;
                file.replace(at * k.nUnit, piece.size(), piece);
                const int64_t nSize = static_cast<int64_t>(file.size());
                TextFind find(needle, nSize, bForward ? 0 : nSize, bForward);
                CopySource source(file, 64 + static_cast<uint32_t>(needle.bytes.size()));
                const char* pszWay = bForward ? " forward" : " backward";
                ASSERT_EQ(TextFind::State::Found, RunToEnd(find, source, 64)) << k.name << " at " << at << pszWay;
                EXPECT_EQ(static_cast<int64_t>(at * k.nUnit + (bForward ? k.decoy.size() : 0)), find.MatchOffset())
                    << k.name << " at " << at << pszWay;
            }
        }
    }
}

// A byte table with bytes kept as they are: a Shift-JIS pair's trail that is an ASCII letter
// (83 41 is one kana, 83 61 another) matches only itself, while the needle's own letters fold.
TEST(TextFindTest, ExactBytesOfAFoldedNeedleMatchOnlyThemselves) {
    const std::string file = "\x83\x61x \x83\x41X \x83\x41x";
    struct {
        const char* name;
        std::vector<uint8_t> exact;
        bool bForward;
        uint32_t nSlice;
        int64_t nMatch;
    } cases[] = {
        {"forward", {0, 1, 0}, true, 64, 4},
        {"forward_one_byte_slices", {0, 1, 0}, true, 1, 4},
        {"backward", {0, 1, 0}, false, 64, 8},
        {"backward_one_byte_slices", {0, 1, 0}, false, 1, 8},
        {"every_byte_folds", {}, true, 64, 0},
        {"a_mask_of_another_length_is_none", {0, 1}, true, 64, 0},
    };
    for (const auto& c : cases) {
        FindNeedle needle = Needle("\x83\x41X", 1, Fold::ByteTable);
        needle.exact = c.exact;
        TextFind find(needle, static_cast<int64_t>(file.size()), c.bForward ? 0 : static_cast<int64_t>(file.size()),
                      c.bForward);
        CopySource source(file, c.nSlice + 3);
        ASSERT_EQ(TextFind::State::Found, RunToEnd(find, source, c.nSlice)) << c.name;
        EXPECT_EQ(c.nMatch, find.MatchOffset()) << c.name;
    }
}

TEST(TextFindTest, AReadThatFailsEndsTheSearch) {
    FindNeedle needle;
    needle.bytes = {'z'};
    const std::string file(100, 'a');
    CopySource source(file, 20, 50);
    TextFind find(needle, 100, 0, true);
    EXPECT_EQ(TextFind::State::ReadFailed, RunToEnd(find, source, 10));
    EXPECT_EQ(TextFind::State::ReadFailed, find.Step(source, 10));  // stays ended
}

TEST(TextFindTest, ProgressWalksTheRange) {
    FindNeedle needle;
    needle.bytes = {'z'};
    const std::string file(1000, 'a');
    CopySource source(file, 300);
    for (bool bForward : {true, false}) {
        TextFind find(needle, 1000, bForward ? 0 : 1000, bForward);
        EXPECT_EQ(0, find.Percent());
        find.Step(source, 250);
        EXPECT_EQ(25, find.Percent());
        EXPECT_EQ(TextFind::State::NotFound, RunToEnd(find, source, 250));
        EXPECT_EQ(100, find.Percent());
    }
}

struct HexCase {
    const char* text;
    bool bOk;
    std::vector<uint8_t> bytes;
};

TEST(FindNeedleTest, ParsesHexAsTyped) {
    const HexCase cases[] = {
        {"DE AD BE EF", true, {0xDE, 0xAD, 0xBE, 0xEF}},
        {"deadbeef", true, {0xDE, 0xAD, 0xBE, 0xEF}},
        {" \t00 0a\tFf ", true, {0x00, 0x0A, 0xFF}},
        {"DEAD BEEF", true, {0xDE, 0xAD, 0xBE, 0xEF}},
        {"D EA", false, {}},
        {"DEA", false, {}},
        {"0xDE", false, {}},
        {"GG", false, {}},
        {"", false, {}},
        {"   ", false, {}},
    };
    for (const HexCase& c : cases) {
        std::vector<uint8_t> out = {1, 2};
        EXPECT_EQ(c.bOk, FindNeedle::ParseHex(c.text, out)) << '"' << c.text << '"';
        EXPECT_EQ(c.bytes, out) << '"' << c.text << '"';
    }
    std::vector<uint8_t> out = {1};
    EXPECT_FALSE(FindNeedle::ParseHex(nullptr, out));
}

}  // namespace
