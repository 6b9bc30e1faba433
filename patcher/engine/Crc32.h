#pragma once
// CRC32 (the zip and PNG one) through zlib, which the checksummed patch formats use.

#include <cstddef>
#include <cstdint>

class Crc32 {
public:
    // The CRC32 of the bytes, continuing from the CRC of the bytes before them.
    static uint32_t Of(const uint8_t* p, size_t n, uint32_t nPrevious = 0) noexcept;
};
