#include "patcher/engine/UpsApplier.h"

#include "patcher/engine/ByteCopy.h"
#include "patcher/engine/PatchFrame.h"

namespace {

// One walk over the hunks serves both passes: the first checks every bound before the image
// is sized (kWrite false, pImage unused), the second XORs the image in place.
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
    // The output size is only the header's word until every hunk fits it: a few bytes of
    // patch must not have the heap give and zero a block of that size.
    if (!Walk<false>(cur, nullptr, nOutputSize, nReach)) return ChecksumOutcome::Of(ChecksumResult::ParseError);
    // Each output byte depends on the input byte at its place only: the image is patched in
    // place, the bytes past the input zero.
    if (!image.ResizeExactly(nOutputSize)) return ChecksumOutcome::Of(ChecksumResult::OutOfMemory);
    Walk<true>(cur, image.Data(), nOutputSize, nReach);
    return frame.CheckTarget(image);
}
