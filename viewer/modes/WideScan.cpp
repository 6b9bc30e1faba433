#include "viewer/modes/WideScan.h"

#include <cstddef>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>

namespace {

__attribute__((target("sse2"))) __m128i Splat(uint16_t c, bool bUnits) {
    return bUnits ? _mm_set1_epi16(static_cast<short>(c)) : _mm_set1_epi8(static_cast<char>(c));
}

__attribute__((target("sse2"))) __m128i Equal(__m128i v, __m128i k, bool bUnits) {
    return bUnits ? _mm_cmpeq_epi16(v, k) : _mm_cmpeq_epi8(v, k);
}

}  // namespace

bool WideScan::Available() {
    static const bool bHas = __builtin_cpu_supports("sse2");
    return bHas;
}

__attribute__((target("sse2"))) const uint8_t* WideScan::SkipToEither(const uint8_t* q, const uint8_t* pEnd,
                                                                       uint16_t c0, uint16_t c1, bool bUnits) {
    if (!Available()) return q;
    const __m128i k0 = Splat(c0, bUnits), k1 = Splat(c1, bUnits);
    for (; pEnd - q >= static_cast<std::ptrdiff_t>(kRound); q += kRound) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + kBlock));
        const __m128i e = _mm_or_si128(_mm_or_si128(Equal(a, k0, bUnits), Equal(a, k1, bUnits)),
                                       _mm_or_si128(Equal(b, k0, bUnits), Equal(b, k1, bUnits)));
        if (_mm_movemask_epi8(e)) break;
    }
    return q;
}

// One bit per byte of the block; for units, the low bit of each unit's pair stands for it.
__attribute__((target("sse2"))) int WideScan::LineEndsInBlock(const uint8_t* p, bool bUnits, bool bNextIsLf) {
    if (!Available()) return -1;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned nKeep = bUnits ? 0x5555u : 0xFFFFu;
    const unsigned nStep = bUnits ? 2 : 1;
    const unsigned lf = static_cast<unsigned>(_mm_movemask_epi8(Equal(v, Splat('\n', bUnits), bUnits))) & nKeep;
    const unsigned cr = static_cast<unsigned>(_mm_movemask_epi8(Equal(v, Splat('\r', bUnits), bUnits))) & nKeep;
    const unsigned lfNext = (lf >> nStep) | (bNextIsLf ? 1u << (16 - nStep) : 0u);
    return __builtin_popcount(lf) + __builtin_popcount(cr & ~lfNext);
}

#else

bool WideScan::Available() { return false; }

const uint8_t* WideScan::SkipToEither(const uint8_t* q, const uint8_t*, uint16_t, uint16_t, bool) { return q; }

int WideScan::LineEndsInBlock(const uint8_t*, bool, bool) { return -1; }

#endif
