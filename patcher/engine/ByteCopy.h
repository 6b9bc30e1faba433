#pragma once
// Copies and fills of a record's size. The runtime's memcpy and memset pay a call and a slow
// start on pieces of a few dozen bytes under some runtimes, and records are mostly that.

#include <cstddef>
#include <cstdint>

class ByteCopy {
public:
    static void Copy(uint8_t* pDest, const uint8_t* pSource, size_t nBytes) noexcept;
    static void Fill(uint8_t* pDest, uint8_t value, size_t nBytes) noexcept;
};
