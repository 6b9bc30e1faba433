// The go-to box's text from one table: each kind of place, the blanks allowed, and what is
// refused; then the offset each stands for, at the ends of a file and of a 64-bit offset.

#include <gtest/gtest.h>

#include <cstdint>

#include "viewer/modes/GoToPlace.h"

namespace {

using Kind = GoToPlace::Kind;

struct ParseCase {
    const char* text;
    bool bTextMode;
    bool bOk;
    Kind kind;
    int64_t nValue;
};

TEST(GoToPlaceTest, ParsesWhatAPersonTypes) {
    const ParseCase cases[] = {
        {"4096", false, true, Kind::Offset, 4096},
        {"  0x1F  ", true, true, Kind::Offset, 0x1F},
        {"0XfF", false, true, Kind::Offset, 255},
        {"0", false, true, Kind::Offset, 0},
        {"50%", true, true, Kind::Percent, 50},
        {"100%", false, true, Kind::Percent, 100},
        {"0%", false, true, Kind::Percent, 0},
        {"L120", true, true, Kind::Line, 120},
        {"\tl 7 ", true, true, Kind::Line, 7},
        {"9223372036854775807", false, true, Kind::Offset, INT64_MAX},
        {"0x7FFFFFFFFFFFFFFF", false, true, Kind::Offset, INT64_MAX},
        // Refused: no lines in binary, line 0, a share past the whole, overflow, junk.
        {"L120", false, false, Kind::Offset, 0},
        {"L0", true, false, Kind::Offset, 0},
        {"L", true, false, Kind::Offset, 0},
        {"101%", false, false, Kind::Offset, 0},
        {"0x%", false, false, Kind::Offset, 0},
        {"9223372036854775808", false, false, Kind::Offset, 0},
        {"0x8000000000000000", false, false, Kind::Offset, 0},
        {"12 34", false, false, Kind::Offset, 0},
        {"-5", false, false, Kind::Offset, 0},
        {"0x", false, false, Kind::Offset, 0},
        {"50%%", false, false, Kind::Offset, 0},
        {"1e3", false, false, Kind::Offset, 0},
        {"", false, false, Kind::Offset, 0},
        {"  ", true, false, Kind::Offset, 0},
    };
    for (const ParseCase& c : cases) {
        GoToPlace place;
        place.nValue = -42;
        ASSERT_EQ(c.bOk, GoToPlace::Parse(c.text, c.bTextMode, place)) << '"' << c.text << '"';
        if (c.bOk) {
            EXPECT_EQ(c.kind, place.kind) << c.text;
            EXPECT_EQ(c.nValue, place.nValue) << c.text;
        } else {
            EXPECT_EQ(-42, place.nValue) << "a refused text changed the place: " << c.text;
        }
    }
    GoToPlace place;
    EXPECT_FALSE(GoToPlace::Parse(nullptr, true, place));
}

TEST(GoToPlaceTest, StandsForAnOffsetInTheFile) {
    struct Case {
        Kind kind;
        int64_t nValue, nFileSize, nOffset;
    };
    const int64_t k8GiB = int64_t{8} << 30;
    const Case cases[] = {
        {Kind::Percent, 50, 1001, 500},
        {Kind::Percent, 100, 1001, 1001},
        {Kind::Percent, 0, 1001, 0},
        {Kind::Percent, 33, 7, 2},
        {Kind::Percent, 50, k8GiB, k8GiB / 2},
        {Kind::Percent, 99, INT64_MAX, INT64_MAX / 100 * 99 + INT64_MAX % 100 * 99 / 100},
        {Kind::Offset, 1001, 1001, 1001},
        {Kind::Offset, 1002, 1001, -1},
        {Kind::Line, 3, 1001, -1},
    };
    for (const Case& c : cases) {
        GoToPlace place;
        place.kind = c.kind;
        place.nValue = c.nValue;
        EXPECT_EQ(c.nOffset, place.OffsetIn(c.nFileSize)) << c.nValue << " of " << c.nFileSize;
    }
}

}  // namespace
