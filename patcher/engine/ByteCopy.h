#pragma once
// Copies and fills of a record's size. The runtime's memcpy and memset pay a call and a slow
// start on pieces of a few dozen bytes under some runtimes, and records are mostly that.

#include <cstddef>
#include <cstdint>

class ByteCopy {
public:
    static void Copy(uint8_t* pDest, const uint8_t* pSource, size_t nBytes) noexcept;
    static void Fill(uint8_t* pDest, uint8_t value, size_t nBytes) noexcept;
    // pDest[i] ^= pSource[i]: a UPS hunk runs to megabytes, and the 32-bit build's baseline
    // has no vector moves of its own.
    static void Xor(uint8_t* pDest, const uint8_t* pSource, size_t nBytes) noexcept;
    // The place of the first zero byte, or nBytes when there is none: what ends a UPS hunk.
    // The runtime's memchr goes a byte at a time under some runtimes.
    static size_t FindZero(const uint8_t* p, size_t nBytes) noexcept;
};
