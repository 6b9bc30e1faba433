#pragma once
// Applies a VCDIFF patch (the xdelta3 program's files) through xdelta3's own decoder, with the
// ROM image as the source, read where it is.

#include <cstddef>
#include <cstdint>

#include "patcher/engine/ByteSink.h"
#include "patcher/engine/IpsSource.h"
#include "patcher/engine/RomImage.h"

enum class XdeltaResult {
    Applied,         // the whole target was decoded
    ParseError,      // not VCDIFF, a window past the source, a stream that does not decode,
                     // or a window or allocation larger than the working set allows
    WindowChecksum,  // a target window's Adler-32 is not the one the patch carries
    OutOfMemory,     // the heap could not supply the working set or the target
    WriteFailed,     // the sink refused bytes
};

class XdeltaApplier {
public:
    // What the decoder may hold besides the image and, without a sink, the target.
    static constexpr size_t kWorkingSetLimit = size_t{64} << 20;

    // Reads the patch from patch to its end. With a sink, the target goes to it window by
    // window and the image is left as it was; without one, the image becomes the target.
    // After any result but Applied the caller discards the image and what the sink got.
    static XdeltaResult Apply(IpsSource& patch, RomImage& image, ByteSink* pSink);
};
