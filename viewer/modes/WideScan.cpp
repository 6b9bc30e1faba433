#include "viewer/modes/WideScan.h"

#include <cstddef>

namespace {

unsigned ValueAt(const uint8_t* q, bool bUnits) { return bUnits ? (q[0] | q[1] << 8) : q[0]; }

const uint8_t* FindEitherByUnit(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits) {
    const std::ptrdiff_t nStep = bUnits ? 2 : 1;
    for (; pEnd - q >= nStep; q += nStep) {
        const unsigned v = ValueAt(q, bUnits);
        if (v == c0 || v == c1) return q;
    }
    return nullptr;
}

// pEnd on q's grid already.
const uint8_t* FindEitherLastByUnit(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits) {
    const std::ptrdiff_t nStep = bUnits ? 2 : 1;
    while (pEnd - q >= nStep) {
        pEnd -= nStep;
        const unsigned v = ValueAt(pEnd, bUnits);
        if (v == c0 || v == c1) return pEnd;
    }
    return nullptr;
}

const uint8_t* OnGrid(const uint8_t* q, const uint8_t* pEnd, bool bUnits) {
    return bUnits && (pEnd - q) % 2 ? pEnd - 1 : pEnd;
}

}  // namespace

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>

namespace {

bool HasSse2() {
    static const bool bHas = [] {
        __builtin_cpu_init();  // a first call may come before the runtime's own start has run it
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return bHas;
}

__attribute__((target("sse2"))) __m128i Splat(uint16_t c, bool bUnits) {
    return bUnits ? _mm_set1_epi16(static_cast<short>(c)) : _mm_set1_epi8(static_cast<char>(c));
}

__attribute__((target("sse2"))) uint32_t EqualMask(const uint8_t* q, __m128i k, bool bUnits) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return static_cast<uint32_t>(_mm_movemask_epi8(bUnits ? _mm_cmpeq_epi16(v, k) : _mm_cmpeq_epi8(v, k)));
}

__attribute__((target("sse2"))) const uint8_t* FindEitherWide(const uint8_t* q, const uint8_t* pEnd, uint16_t c0,
                                                               uint16_t c1, bool bUnits) {
    const __m128i k0 = Splat(c0, bUnits), k1 = Splat(c1, bUnits);
    for (; pEnd - q >= 32; q += 32) {
        const uint32_t nMask = EqualMask(q, k0, bUnits) | EqualMask(q, k1, bUnits) |
                               (EqualMask(q + 16, k0, bUnits) | EqualMask(q + 16, k1, bUnits)) << 16;
        if (nMask) return q + __builtin_ctz(nMask);  // a unit's lane: both its bits, the first even
    }
    return FindEitherByUnit(q, pEnd, c0, c1, bUnits);
}

// Blocks taken from the end keep q's grid, as the range is whole units long.
__attribute__((target("sse2"))) const uint8_t* FindEitherLastWide(const uint8_t* q, const uint8_t* pEnd, uint16_t c0,
                                                                   uint16_t c1, bool bUnits) {
    const __m128i k0 = Splat(c0, bUnits), k1 = Splat(c1, bUnits);
    for (; pEnd - q >= 32; pEnd -= 32) {
        const uint8_t* const b = pEnd - 32;
        const uint32_t nMask = EqualMask(b, k0, bUnits) | EqualMask(b, k1, bUnits) |
                               (EqualMask(b + 16, k0, bUnits) | EqualMask(b + 16, k1, bUnits)) << 16;
        // A unit's lane sets both its bits: the last one set is its odd byte.
        if (nMask) return b + (31 - __builtin_clz(nMask)) - (bUnits ? 1 : 0);
    }
    return FindEitherLastByUnit(q, pEnd, c0, c1, bUnits);
}

// The line ends of one chunk of whole blocks: per lane an LF, or a CR whose next unit (read
// one unit further on) is no LF; lanes add up in bytes, at most 255 blocks before a sum.
__attribute__((target("sse2"))) unsigned ChunkLineEnds(const uint8_t* p, uint32_t nBlocks, bool bUnits) {
    const __m128i lf = Splat('\n', bUnits), cr = Splat('\r', bUnits);
    const int nStep = bUnits ? 2 : 1;
    __m128i acc = _mm_setzero_si128();
    for (uint32_t k = 0; k < nBlocks; ++k, p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + nStep));
        const __m128i isLf = bUnits ? _mm_cmpeq_epi16(v, lf) : _mm_cmpeq_epi8(v, lf);
        const __m128i isCr = bUnits ? _mm_cmpeq_epi16(v, cr) : _mm_cmpeq_epi8(v, cr);
        const __m128i nextLf = bUnits ? _mm_cmpeq_epi16(w, lf) : _mm_cmpeq_epi8(w, lf);
        acc = _mm_sub_epi8(acc, _mm_or_si128(isLf, _mm_andnot_si128(nextLf, isCr)));
    }
    const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    const unsigned n = static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    return bUnits ? n / 2 : n;  // a unit's lane counts in both its bytes
}

__attribute__((target("sse2"))) uint32_t CountLineEndsWide(const uint8_t* p, uint32_t nBytes, const uint8_t* pReadEnd,
                                                            bool bUnits, int64_t nBelow, int64_t* pnEnds) {
    constexpr uint32_t kBlocks = 128;
    constexpr uint32_t kChunk = kBlocks * 16;
    const uint32_t nStep = bUnits ? 2 : 1;
    int64_t nEnds = 0;
    uint32_t i = 0;
    // A chunk is counted only where the unit after it can be read.
    for (; nBytes - i >= kChunk && pReadEnd - (p + i + kChunk) >= static_cast<std::ptrdiff_t>(nStep); i += kChunk) {
        const unsigned n = ChunkLineEnds(p + i, kBlocks, bUnits);
        if (nEnds + n >= nBelow) break;
        nEnds += n;
    }
    *pnEnds = nEnds;
    return i;
}

}  // namespace

const uint8_t* WideScan::FindEither(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits) {
    return HasSse2() ? FindEitherWide(q, pEnd, c0, c1, bUnits) : FindEitherByUnit(q, pEnd, c0, c1, bUnits);
}

const uint8_t* WideScan::FindEitherLast(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits) {
    pEnd = OnGrid(q, pEnd, bUnits);
    return HasSse2() ? FindEitherLastWide(q, pEnd, c0, c1, bUnits) : FindEitherLastByUnit(q, pEnd, c0, c1, bUnits);
}

uint32_t WideScan::CountLineEnds(const uint8_t* p, uint32_t nBytes, const uint8_t* pReadEnd, bool bUnits,
                                 int64_t nBelow, int64_t* pnEnds) {
    *pnEnds = 0;
    return HasSse2() ? CountLineEndsWide(p, nBytes, pReadEnd, bUnits, nBelow, pnEnds) : 0;
}

#else

const uint8_t* WideScan::FindEither(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits) {
    return FindEitherByUnit(q, pEnd, c0, c1, bUnits);
}

const uint8_t* WideScan::FindEitherLast(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits) {
    return FindEitherLastByUnit(q, OnGrid(q, pEnd, bUnits), c0, c1, bUnits);
}

uint32_t WideScan::CountLineEnds(const uint8_t*, uint32_t, const uint8_t*, bool, int64_t, int64_t* pnEnds) {
    *pnEnds = 0;
    return 0;
}

#endif
