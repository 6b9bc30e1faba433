// Copies, fills and XORs of every short size and alignment land exactly on their bytes: nothing
// before or after them changes, whichever of the routines a size takes.
#include <gtest/gtest.h>

#include <vector>

#include "patcher/engine/ByteCopy.h"

TEST(ByteCopy, CopiesFillsAndXorsExactlyTheirBytes) {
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
            std::vector<uint8_t> xored(n + 64, 0xEE);
            ByteCopy::Xor(xored.data() + 16 + align, source.data() + 3 + align, n);
            for (size_t i = 0; i < xored.size(); ++i) {
                const bool inside = i >= 16 + align && i < 16 + align + n;
                ASSERT_EQ(xored[i], inside ? uint8_t(0xEE ^ source[i - 16 + 3]) : 0xEE) << "xor of " << n << " at " << i;
            }
        }
    }
}

TEST(ByteCopy, FindsTheFirstZeroWhereverItFalls) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{40}}) {
        for (size_t zero = 0; zero <= n; ++zero) {
            std::vector<uint8_t> b(n + 1, 0x41);  // one byte past n, zero, must not be seen
            b[n] = 0;
            if (zero < n) b[zero] = 0;
            if (zero + 1 < n) b[zero + 1] = 0;  // a later zero does not count
            ASSERT_EQ(ByteCopy::FindZero(b.data(), n), zero) << "size " << n << ", zero at " << zero;
        }
    }
}
