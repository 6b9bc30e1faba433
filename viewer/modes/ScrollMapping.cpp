#include "viewer/modes/ScrollMapping.h"

namespace {

// From 2^52 on a double no longer holds every integer; such positions and sizes are scaled
// in 64-bit integers instead.
inline bool BeyondDoublePrecision(int64_t n) { return (static_cast<uint64_t>(n) >> 32) > 0xFFFFF; }

}  // namespace

uint32_t ScrollMapping::RangeForSize(int64_t nFileSize) {
    return nFileSize > kLargeFileSize ? kLargeFileRange : kRange;
}

uint32_t ScrollMapping::BoxForPosition(int64_t nPos, int64_t nFileSize, uint32_t nRange) {
    if (nPos < 1) nPos = 1;
    double dBox;
    if (BeyondDoublePrecision(nPos)) {
        const double dScale = nRange / (nFileSize * 0.0001);
        dBox = dScale * static_cast<double>(nPos / 10000) + 0.5;
    } else {
        dBox = nRange / (static_cast<double>(nFileSize) / static_cast<double>(nPos)) + 0.5;
    }
    // Written so that an infinite or NaN quotient (no file size) lands on the range too.
    return dBox >= 0.0 && dBox < static_cast<double>(nRange) ? static_cast<uint32_t>(dBox) : nRange;
}

int64_t ScrollMapping::PositionForThumb(uint32_t nThumb, int64_t nFileSize, uint32_t nRange) {
    if (nThumb >= nRange) return nFileSize;
    if (BeyondDoublePrecision(nFileSize)) return (nFileSize / nRange) * nThumb;
    return static_cast<int64_t>(static_cast<double>(nFileSize) / nRange * nThumb);
}
