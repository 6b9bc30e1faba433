#include "patcher/engine/PatchCursor.h"

bool PatchCursor::Number(uint64_t* pValue) noexcept {
    uint64_t value = 0, shift = 1;
    for (;;) {
        if (m_p == m_pEnd) return false;
        const uint8_t x = *m_p++;
        const uint64_t digit = x & 0x7F;
        if (digit > UINT64_MAX / shift) return false;
        const uint64_t term = digit * shift;
        if (term > UINT64_MAX - value) return false;
        value += term;
        if (x & 0x80) break;
        // A further byte adds at least the next shift, which past 2^63 does not fit.
        if (shift > (UINT64_MAX >> 7)) return false;
        shift <<= 7;
        if (shift > UINT64_MAX - value) return false;
        value += shift;
    }
    *pValue = value;
    return true;
}

const uint8_t* PatchCursor::Take(uint64_t n) noexcept {
    if (n > Left()) return nullptr;
    const uint8_t* p = m_p;
    m_p += static_cast<size_t>(n);
    return p;
}
