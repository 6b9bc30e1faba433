// The scroll bar's scale for any file size, position and box position: every answer within
// its bounds, each mapping monotonic, and a box position mapped to a file position and back
// landing next to where it started.
//
// Input: 8 bytes file size, 8 bytes position, 4 bytes box position, 4 bytes range (0: the
// range the file gets), 2 bytes step for the monotonic checks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "viewer/modes/ScrollMapping.h"

namespace {

[[noreturn]] void Fail(const char* what, int64_t nSize, int64_t a, int64_t b) {
    std::fprintf(stderr, "fuzz_scroll_mapping: %s (size %lld: %lld, %lld)\n", what, static_cast<long long>(nSize),
                 static_cast<long long>(a), static_cast<long long>(b));
    std::abort();
}

template <typename T>
T Take(const uint8_t*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 26) return 0;
    const uint8_t* p = data;
    // Files of 1 byte to 2^62: what a 64-bit offset can hold with room to add to it.
    const int64_t nSize = static_cast<int64_t>(Take<uint64_t>(p) % (uint64_t{1} << 62)) + 1;
    const int64_t nPos = static_cast<int64_t>(Take<uint64_t>(p) % static_cast<uint64_t>(nSize + 2)) - 1;
    const uint32_t nThumbIn = Take<uint32_t>(p);
    const uint32_t nRangeIn = Take<uint32_t>(p) % 100001;
    const uint32_t nStep = Take<uint16_t>(p) + 1u;

    const uint32_t nRange = nRangeIn ? nRangeIn : ScrollMapping::RangeForSize(nSize);
    if (ScrollMapping::RangeForSize(nSize) < ScrollMapping::RangeForSize(nSize - 1))
        Fail("a larger file with a coarser range", nSize, 0, 0);

    // Box for a position: within the range, not decreasing as the position grows, the ends
    // of the file at the ends of the range.
    const uint32_t nBox = ScrollMapping::BoxForPosition(nPos, nSize, nRange);
    if (nBox > nRange) Fail("a box beyond the range", nSize, nPos, nBox);
    const int64_t nPos2 = nPos + static_cast<int64_t>(nStep) <= nSize ? nPos + nStep : nSize;
    const uint32_t nBox2 = ScrollMapping::BoxForPosition(nPos2, nSize, nRange);
    if (nBox2 < nBox) Fail("a box that goes back as the position grows", nSize, nPos, nPos2);
    if (ScrollMapping::BoxForPosition(nSize, nSize, nRange) != nRange) Fail("the end of the file not at the range's end", nSize, nRange, 0);

    // Position for a box: within the file, not decreasing as the box moves on, the end of the
    // range (and past it) the last byte.
    const uint32_t nThumb = nThumbIn % (nRange + 2);
    const int64_t nAt = ScrollMapping::PositionForThumb(nThumb, nSize, nRange);
    if (nAt < 0 || nAt > nSize) Fail("a position outside the file", nSize, nThumb, nAt);
    const uint32_t nThumb2 = nThumb + nStep <= nRange + 1 ? nThumb + nStep : nRange + 1;
    const int64_t nAt2 = ScrollMapping::PositionForThumb(nThumb2, nSize, nRange);
    if (nAt2 < nAt) Fail("a position that goes back as the box moves on", nSize, nThumb, nThumb2);
    if (nThumb >= nRange && nAt != nSize) Fail("the range's end not at the last byte", nSize, nThumb, nAt);
    if (nRange > 0 && ScrollMapping::PositionForThumb(0, nSize, nRange) > nSize / nRange + 1)
        Fail("the range's start past the first box step", nSize, nRange, 0);

    // Round trips: a box goes back to itself, give or take one, where the file has a byte for
    // every box position; a position comes back within one box step of the file.
    if (nThumb <= nRange && nSize >= static_cast<int64_t>(nRange)) {
        const uint32_t nBack = ScrollMapping::BoxForPosition(nAt, nSize, nRange);
        if (nBack + 1 < nThumb || nBack > nThumb + 1) Fail("a box that does not come back", nSize, nThumb, nBack);
    }
    if (nRange > 0 && nPos >= 1) {
        const int64_t nBack = ScrollMapping::PositionForThumb(nBox, nSize, nRange);
        const int64_t nSlack = nSize / nRange + 2;
        // As a difference: both lie within the file, whose size leaves room for it.
        const int64_t nOff = nBack - nPos;
        if (nOff < -nSlack || nOff > nSlack) Fail("a position that does not come back", nSize, nPos, nBack);
    }
    return 0;
}
