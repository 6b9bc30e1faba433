#pragma once
// The vertical scroll bar's scale: its range for a file, and the mapping between scroll-box
// positions and file positions (offset + 1) in both directions. No window code, so that the
// arithmetic is also checked natively under the sanitizers.

#include <cstdint>

class ScrollMapping {
public:
    // Files larger than this get the finer range.
    static constexpr int64_t kLargeFileSize = 0xA00000;
    static constexpr uint32_t kRange = 1000;
    static constexpr uint32_t kLargeFileRange = 10000;

    static uint32_t RangeForSize(int64_t nFileSize);
    // Where the box stands for file position nPos, 0..nRange. A position below 1 counts as 1;
    // no file size gives the end of the range.
    static uint32_t BoxForPosition(int64_t nPos, int64_t nFileSize, uint32_t nRange);
    // The file position that box position nThumb stands for; the end of the range (and
    // beyond it) is the last byte, whatever the rounding.
    static int64_t PositionForThumb(uint32_t nThumb, int64_t nFileSize, uint32_t nRange);
};
