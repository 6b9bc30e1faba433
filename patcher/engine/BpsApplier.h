#pragma once
// Applies a BPS patch ("BPS1", source/target/metadata sizes, actions, 12-byte footer).

#include <cstddef>
#include <cstdint>

#include "patcher/engine/ChecksummedPatch.h"
#include "patcher/engine/RomImage.h"

class BpsApplier {
public:
    // The whole patch is in memory. On Applied the image holds the target; after any other
    // result the caller discards it. The metadata is skipped.
    static ChecksumOutcome Apply(const uint8_t* pPatch, size_t nPatch, RomImage& image);
};
