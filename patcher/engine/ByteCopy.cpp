#include "patcher/engine/ByteCopy.h"

#include <cstring>

#include "patcher/engine/CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

// Past this the runtime's own routines are as fast.
constexpr size_t kLargePiece = 4096;

#if defined(__i386__) || defined(__x86_64__)
// Whole 16-byte moves; the last one overlaps the one before rather than falling back to bytes.
// A 32-bit caller's stack is only 4-aligned.
__attribute__((target("sse2"), force_align_arg_pointer)) void CopySse2(uint8_t* d, const uint8_t* s, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    if (i < n)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
}

__attribute__((target("sse2"), force_align_arg_pointer)) void FillSse2(uint8_t* d, uint8_t v, size_t n) {
    const __m128i x = _mm_set1_epi8(static_cast<char>(v));
    size_t i = 0;
    for (; i + 16 <= n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), x);
    if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), x);
}

__attribute__((target("sse2"), force_align_arg_pointer)) size_t XorSse2(uint8_t* d, const uint8_t* s, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i* pd = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(pd, _mm_xor_si128(_mm_loadu_si128(pd), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
    }
    return i;
}

// The place of the first zero in the whole 16-byte steps, or the end of the last whole step.
__attribute__((target("sse2"), force_align_arg_pointer)) size_t FindZeroSse2(const uint8_t* p, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const int mask =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), zero));
        if (mask) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return i;
}
#endif

}  // namespace

void ByteCopy::Copy(uint8_t* pDest, const uint8_t* pSource, size_t nBytes) noexcept {
    if (nBytes < 16) {
        for (size_t i = 0; i < nBytes; ++i) pDest[i] = pSource[i];
        return;
    }
#if defined(__i386__) || defined(__x86_64__)
    if (nBytes < kLargePiece && CpuFeatures::HasSse2()) {
        CopySse2(pDest, pSource, nBytes);
        return;
    }
#endif
    std::memcpy(pDest, pSource, nBytes);
}

void ByteCopy::Fill(uint8_t* pDest, uint8_t value, size_t nBytes) noexcept {
    if (nBytes < 16) {
        for (size_t i = 0; i < nBytes; ++i) pDest[i] = value;
        return;
    }
#if defined(__i386__) || defined(__x86_64__)
    if (nBytes < kLargePiece && CpuFeatures::HasSse2()) {
        FillSse2(pDest, value, nBytes);
        return;
    }
#endif
    std::memset(pDest, value, nBytes);
}

void ByteCopy::Xor(uint8_t* pDest, const uint8_t* pSource, size_t nBytes) noexcept {
    size_t i = 0;
#if defined(__i386__) || defined(__x86_64__)
    if (CpuFeatures::HasSse2()) i = XorSse2(pDest, pSource, nBytes);
#endif
    for (; i < nBytes; ++i) pDest[i] ^= pSource[i];
}

size_t ByteCopy::FindZero(const uint8_t* p, size_t nBytes) noexcept {
    size_t i = 0;
#if defined(__i386__) || defined(__x86_64__)
    if (CpuFeatures::HasSse2()) i = FindZeroSse2(p, nBytes);
#endif
    while (i < nBytes && p[i] != 0) ++i;
    return i;
}
