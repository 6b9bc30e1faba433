#pragma once
// Reads a checksummed patch's body: its bytes and its variable-length numbers, never past the
// end it is given (the footer's start).

#include <cstddef>
#include <cstdint>

class PatchCursor {
public:
    PatchCursor(const uint8_t* p, const uint8_t* pEnd) noexcept : m_p(p), m_pEnd(pEnd) {}

    // Seven bits a byte, low first, the top bit ending the number, one added at each further
    // byte so that every number has one spelling. False when the number runs past the end or
    // does not fit 64 bits; the cursor is then past what was read.
    bool Number(uint64_t* pValue) noexcept;
    // The next n bytes, or NULL when fewer are left.
    const uint8_t* Take(uint64_t n) noexcept;

    const uint8_t* Position() const noexcept { return m_p; }
    size_t Left() const noexcept { return static_cast<size_t>(m_pEnd - m_p); }
    bool AtEnd() const noexcept { return m_p == m_pEnd; }

private:
    const uint8_t* m_p;
    const uint8_t* m_pEnd;
};
