#pragma once
// Applies the records of an IPS patch to a ROM image, in file order.

#include <cstdint>

#include "patcher/engine/IpsLog.h"
#include "patcher/engine/IpsSource.h"
#include "patcher/engine/RomImage.h"

enum class IpsResult {
    Applied,      // the end marker was reached (and a truncation after it applied)
    ParseError,   // the patch ended short: inside the header or a record, or before the marker
    OutOfMemory,  // the record buffer or the grown image could not be had
};

class IpsApplier {
public:
    static constexpr uint32_t kHeaderSize = 5;
    static constexpr uint32_t kInitialRecordCapacity = 0x400;

    // The image is changed in place; after a result other than Applied the caller discards it.
    // Exactly three bytes after the end marker are a length (big-endian) that the image is
    // cut to when it is longer, as patchers that shrink a ROM write them; a trailer of any
    // other length is not the patch's. At most four bytes past the marker are read.
    static IpsResult Apply(IpsSource& source, RomImage& image, IpsLog* pLog);
};
