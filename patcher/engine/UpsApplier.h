#pragma once
// Applies a UPS patch ("UPS1", input/output sizes, XOR hunks, 12-byte footer).

#include <cstddef>
#include <cstdint>

#include "patcher/engine/ChecksummedPatch.h"
#include "patcher/engine/RomImage.h"

class UpsApplier {
public:
    // The whole patch is in memory. On Applied the image holds the output, exactly the
    // output size (bytes past the input read as zero); after any other result the caller
    // discards it.
    static ChecksumOutcome Apply(const uint8_t* pPatch, size_t nPatch, RomImage& image);
};
