#include "patcher/engine/UpsApplier.h"

#include "patcher/engine/ByteCopy.h"
#include "patcher/engine/PatchFrame.h"

namespace {

// One walk over the hunks checks every bound and, with kWrite, XORs the image in place as it
// goes; a patch found malformed part way leaves an image the caller discards.
//
// The hunks cover the longer of input and output, since a patch is made over both padded
// with zeros to that length: a shrinking patch has XOR bytes past the output, which drop
// out, and the zero ending a hunk that changes the last byte counts one byte past that
// length.
template <bool kWrite>
bool Walk(PatchCursor cur, uint8_t* pImage, uint32_t nOutput, uint64_t nReach) {
    uint64_t nAt = 0;
    while (!cur.AtEnd()) {
        uint64_t nSkip;
        if (!cur.Number(&nSkip) || nAt > nReach || nSkip > nReach - nAt) return false;
        nAt += nSkip;
        const uint8_t* p = cur.Position();
        const size_t n = ByteCopy::FindZero(p, cur.Left());
        if (n == cur.Left()) return false;
        if (n > nReach - nAt) return false;
        if (kWrite && nAt < nOutput) {
            const size_t nIn = nOutput - nAt < n ? static_cast<size_t>(nOutput - nAt) : n;
            ByteCopy::Xor(pImage + nAt, p, nIn);
        }
        cur.Take(n + 1);
        nAt += n + 1;
    }
    return true;
}

}  // namespace

ChecksumOutcome UpsApplier::Apply(const uint8_t* pPatch, size_t nPatch, RomImage& image) {
    PatchFrame frame;
    const ChecksumResult opened = frame.Open(pPatch, nPatch, "UPS1");
    if (opened != ChecksumResult::Applied) return ChecksumOutcome::Of(opened);

    PatchCursor cur = frame.Body();
    uint64_t nInput, nOutput;
    if (!cur.Number(&nInput) || !cur.Number(&nOutput) || nInput > UINT32_MAX || nOutput > UINT32_MAX)
        return ChecksumOutcome::Of(ChecksumResult::ParseError);

    const ChecksumOutcome source =
        frame.CheckSource(image, static_cast<uint32_t>(nInput), static_cast<uint32_t>(nOutput));
    if (source.result != ChecksumResult::Applied) return source;

    const uint32_t nOutputSize = static_cast<uint32_t>(nOutput);
    const uint64_t nReach = nInput > nOutput ? nInput : nOutput;
    // Each output byte depends on the input byte at its place only: the image is patched in
    // place, the bytes past the input zero. A heap that cannot give the output is only
    // reported for a patch that is sound.
    if (!image.ResizeExactly(nOutputSize))
        return ChecksumOutcome::Of(Walk<false>(cur, nullptr, nOutputSize, nReach) ? ChecksumResult::OutOfMemory
                                                                     : ChecksumResult::ParseError);
    if (!Walk<true>(cur, image.Data(), nOutputSize, nReach)) return ChecksumOutcome::Of(ChecksumResult::ParseError);
    return frame.CheckTarget(image);
}
