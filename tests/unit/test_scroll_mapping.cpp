// The vertical scroll bar's scale from one table: per file size its range, a box position and
// the file position it stands for, and a file position and the box that shows it. The figures
// are the same in double and in x87 extended precision, so the 32-bit build must give them too.

#include <gtest/gtest.h>

#include <cstdint>

#include "viewer/modes/ScrollMapping.h"

namespace {

constexpr int64_t kTenMiB = 10485760;
constexpr int64_t k2p31 = int64_t{1} << 31;
constexpr int64_t k2p32 = int64_t{1} << 32;
constexpr int64_t k2p52 = int64_t{1} << 52;
constexpr int64_t k2p53 = int64_t{1} << 53;

struct Case {
    const char* name;
    int64_t nSize;
    uint32_t nRange;      // RangeForSize(nSize)
    uint32_t nThumb;
    int64_t nThumbPos;    // PositionForThumb(nThumb, nSize, nRange)
    int64_t nPos;
    uint32_t nBox;        // BoxForPosition(nPos, nSize, nRange)
};

const Case kCases[] = {
    {"ten_mib_less_one", kTenMiB - 1, 1000, 500, 5242879, kTenMiB - 1, 1000},
    {"ten_mib", kTenMiB, 1000, 999, 10475274, kTenMiB / 2, 500},
    {"ten_mib_first_step", kTenMiB, 1000, 1, 10485, 1, 0},
    // The end of the range is the last byte; a position of 0 counts as the first.
    {"ten_mib_range_end", kTenMiB, 1000, 1000, kTenMiB, 0, 0},
    {"ten_mib_and_one", kTenMiB + 1, 10000, 5000, 5242880, kTenMiB / 2 + 1, 5000},
    {"ten_mib_and_one_range_end", kTenMiB + 1, 10000, 10000, kTenMiB + 1, kTenMiB + 1, 10000},
    // (size / range) × range is 10485800 here, in either precision.
    {"range_end_product_short", kTenMiB + 41, 10000, 10000, kTenMiB + 41, kTenMiB + 41, 10000},
    // A position beyond the file keeps the box at the end of the range.
    {"ten_mib_and_one_beyond", kTenMiB + 1, 10000, 9999, 10484712, 2 * (kTenMiB + 1), 10000},
    {"two_gib_less_one", k2p31 - 1, 10000, 5000, 1073741823, k2p31 / 2, 5000},
    {"two_gib_less_one_last_step", k2p31 - 1, 10000, 9999, 2147268898, k2p31 - 1, 10000},
    {"four_gib_less_one", k2p32 - 1, 10000, 5000, 2147483647, k2p31, 5000},
    {"four_gib", k2p32, 10000, 5000, k2p31, k2p32 - 1, 10000},
    {"four_gib_and_one", k2p32 + 1, 10000, 1, 429496, k2p31, 5000},
    {"four_gib_and_one_last_step", k2p32 + 1, 10000, 9999, 4294537800, 1, 0},
    {"two_pow_52_less_one", k2p52 - 1, 10000, 1, 450359962737, k2p52 / 2, 5000},
    // From 2^52 on the size is divided by the range in integers: (2^52 / 10000) × 5000.
    {"two_pow_52", k2p52, 10000, 5000, 2251799813685000, k2p52, 10000},
    {"two_pow_53_position_two_pow_52", k2p53, 10000, 5000, 4503599627370000, k2p52, 5000},
    {"two_pow_53_position_below_two_pow_52", k2p53, 10000, 9999, 9006298534814526, k2p52 - 1, 5000},
    {"largest_size", INT64_MAX, 10000, 9999, 9222449699651084523, INT64_MAX, 10000},
    // No size: the quotient is infinite and the box goes to the end of the range.
    {"no_size", 0, 1000, 500, 0, 1, 1000},
};

TEST(ScrollMapping, RangesThumbPositionsAndBoxPositions) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.nRange, ScrollMapping::RangeForSize(c.nSize));
        EXPECT_EQ(c.nThumbPos, ScrollMapping::PositionForThumb(c.nThumb, c.nSize, c.nRange));
        EXPECT_EQ(c.nBox, ScrollMapping::BoxForPosition(c.nPos, c.nSize, c.nRange));
    }
}

}  // namespace
