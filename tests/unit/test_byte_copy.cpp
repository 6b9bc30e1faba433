// Copies and fills of every short size and alignment land exactly on their bytes: nothing
// before or after them changes, whichever of the routines a size takes.
#include <gtest/gtest.h>

#include <vector>

#include "patcher/engine/ByteCopy.h"

TEST(ByteCopy, CopiesAndFillsExactlyTheirBytes) {
    const size_t sizes[] = {0, 1, 2, 7, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 255, 256, 257, 4095, 4096, 4097, 70000};
    std::vector<uint8_t> source(70000 + 64);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 131 + 7);
    for (size_t n : sizes) {
        for (size_t align = 0; align < 4; ++align) {
            std::vector<uint8_t> dest(n + 64, 0xEE);
            ByteCopy::Copy(dest.data() + 16 + align, source.data() + 3 + align, n);
            for (size_t i = 0; i < dest.size(); ++i) {
                const bool inside = i >= 16 + align && i < 16 + align + n;
                ASSERT_EQ(dest[i], inside ? source[i - 16 + 3] : 0xEE) << "copy of " << n << " at " << i;
            }
            std::vector<uint8_t> filled(n + 64, 0xEE);
            ByteCopy::Fill(filled.data() + 16 + align, 0x5A, n);
            for (size_t i = 0; i < filled.size(); ++i) {
                const bool inside = i >= 16 + align && i < 16 + align + n;
                ASSERT_EQ(filled[i], inside ? 0x5A : 0xEE) << "fill of " << n << " at " << i;
            }
        }
    }
}
