#include "patcher/engine/Crc32.h"

#include <zlib.h>

uint32_t Crc32::Of(const uint8_t* p, size_t n, uint32_t nPrevious) noexcept {
    return static_cast<uint32_t>(crc32_z(nPrevious, p, n));
}
