// How a row's visible characters split around the selection, including selections that
// reach past the visible text or are malformed: the pieces never leave the visible text.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "viewer/modes/RowPieces.h"

namespace {

struct PiecesCase {
    const char* name;
    LONGLONG nFirstPos, nEndPos;
    int nCount, nUnit;
    LONGLONG nSelStart, nSelEnd;
    BOOL bDraws;
    int nBefore, nSelected, nAfter;
};
void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }

class RowPiecesTest : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(RowPiecesTest, Splits) {
    const PiecesCase& c = GetParam();
    RowPieces p;
    EXPECT_EQ(c.bDraws, p.Split(c.nFirstPos, c.nEndPos, c.nCount, c.nUnit, c.nSelStart, c.nSelEnd));
    if (!c.bDraws) return;
    EXPECT_EQ(c.nBefore, p.m_nBefore);
    EXPECT_EQ(c.nSelected, p.m_nSelected);
    EXPECT_EQ(c.nAfter, p.m_nAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, RowPiecesTest,
    ::testing::Values(
        PiecesCase{"inside", 1, 11, 10, 1, 4, 7, TRUE, 3, 3, 4},
        PiecesCase{"from_before_the_row", 5, 15, 10, 1, 1, 8, TRUE, 0, 3, 7},
        PiecesCase{"past_the_end", 1, 11, 10, 1, 8, 50, TRUE, 7, 3, 0},
        PiecesCase{"starting_at_the_end", 1, 11, 10, 1, 11, 13, TRUE, 10, 0, 0},
        PiecesCase{"second_of_three_units", 3, 9, 3, 2, 5, 7, TRUE, 1, 1, 1},
        // An end in the middle of a unit: the unit after the selection is still drawn.
        PiecesCase{"end_inside_a_unit", 3, 9, 3, 2, 5, 8, TRUE, 1, 1, 1},
        PiecesCase{"end_inside_the_first_unit", 3, 9, 3, 2, 1, 4, FALSE, 0, 0, 0},
        PiecesCase{"end_before_start", 1, 11, 10, 1, 6, 3, TRUE, 5, 0, 5},
        PiecesCase{"beyond_the_visible_text", 1, 3001, 2048, 1, 2500, 2600, TRUE, 2048, 0, 0},
        PiecesCase{"selection_over_a_cut_row", 1, 3001, 2048, 1, 2000, 2600, TRUE, 1999, 49, 0},
        PiecesCase{"negative_count", 1, 11, -1, 1, 4, 7, FALSE, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PiecesCase>& i) { return std::string(i.param.name); });

}  // namespace

// Units of characters of any length: a selection edge anywhere in a character takes or leaves
// the character whole, as Split does for units of one size.
namespace {

struct CharsCase {
    const char* name;
    std::vector<WORD> starts;  // byte offset of each unit's character; the row starts at position 1
    UINT nEndOffset;
    LONGLONG nSelStart, nSelEnd;
    int nBefore, nSelected, nAfter;
};
void PrintTo(const CharsCase& c, std::ostream* os) { *os << c.name; }

class RowCharsTest : public ::testing::TestWithParam<CharsCase> {};

TEST_P(RowCharsTest, SplitsAtCharacterEdges) {
    const CharsCase& c = GetParam();
    RowPieces p;
    ASSERT_TRUE(p.SplitChars(1, c.starts.data(), static_cast<int>(c.starts.size()), c.nEndOffset, c.nSelStart,
                             c.nSelEnd));
    EXPECT_EQ(c.nBefore, p.m_nBefore);
    EXPECT_EQ(c.nSelected, p.m_nSelected);
    EXPECT_EQ(c.nAfter, p.m_nAfter);
}

// "a" (1 byte), a 4-byte character as a surrogate pair (two units), "é" (2 bytes), "b".
const std::vector<WORD> kMixed = {0, 1, 1, 5, 7};

INSTANTIATE_TEST_SUITE_P(
    Selections, RowCharsTest,
    ::testing::Values(
        CharsCase{"none_before_the_row", kMixed, 8, -5, 1, 0, 0, 5},
        CharsCase{"the_pair_whole", kMixed, 8, 2, 6, 1, 2, 2},
        CharsCase{"start_inside_the_pair_takes_it", kMixed, 8, 4, 9, 1, 4, 0},
        CharsCase{"end_inside_the_pair_leaves_it", kMixed, 8, 1, 4, 0, 1, 4},
        CharsCase{"end_inside_the_accent_leaves_it", kMixed, 8, 2, 7, 1, 2, 2},
        CharsCase{"past_the_row_end", kMixed, 8, 6, 100, 3, 2, 0},
        CharsCase{"after_the_row", kMixed, 8, 9, 12, 5, 0, 0},
        CharsCase{"empty_row", {}, 0, 1, 5, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CharsCase>& i) { return std::string(i.param.name); });

}  // namespace
