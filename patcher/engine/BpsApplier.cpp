#include "patcher/engine/BpsApplier.h"

#include <cstring>

#include "patcher/engine/ByteCopy.h"
#include "patcher/engine/Crc32.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/PatchFrame.h"

namespace {

enum Action { kSourceRead, kTargetRead, kSourceCopy, kTargetCopy };

// A TargetCopy whose start is nDistance bytes behind the output repeats those bytes: each
// piece copies everything the run has written so far (a whole number of periods), so that a
// run of n bytes takes about log2(n / distance) copies, never an overlapping one.
void RepeatBehind(uint8_t* pOut, size_t nDistance, size_t nBytes) {
    const uint8_t* pFrom = pOut - nDistance;
    size_t nDone = 0;
    while (nDone < nBytes) {
        size_t n = nDistance + nDone;
        if (n > nBytes - nDone) n = nBytes - nDone;
        ByteCopy::Copy(pOut + nDone, pFrom, n);
        nDone += n;
    }
}

// One walk over the actions serves both passes: the first checks every bound before a block
// is asked for (kWrite false, pTarget unused), the second writes the target and takes its
// CRC32 a cache's worth at a time behind it: the bytes are read while still in the cache, in
// pieces large enough for zlib's fast path, which small actions are not.
template <bool kWrite>
bool Walk(PatchCursor cur, const uint8_t* pSource, uint32_t nSource, uint8_t* pTarget, uint32_t nTarget,
          uint32_t* pnCrc = nullptr) {
    constexpr uint64_t kCrcPiece = 64 * 1024;
    uint64_t nOut = 0, nSourceAt = 0, nTargetAt = 0, nCrcDone = 0;
    uint32_t nCrc = 0;
    while (nOut < nTarget) {
        uint64_t nCommand;
        if (!cur.Number(&nCommand)) return false;
        const uint64_t nLength = (nCommand >> 2) + 1;
        if (nLength > nTarget - nOut) return false;
        const size_t n = static_cast<size_t>(nLength);
        switch (nCommand & 3) {
        case kSourceRead:
            if (nOut + nLength > nSource) return false;
            if (kWrite) ByteCopy::Copy(pTarget + nOut, pSource + nOut, n);
            break;
        case kTargetRead: {
            const uint8_t* p = cur.Take(nLength);
            if (!p) return false;
            if (kWrite) ByteCopy::Copy(pTarget + nOut, p, n);
            break;
        }
        default: {
            uint64_t nOffset;
            if (!cur.Number(&nOffset)) return false;
            const bool bSource = (nCommand & 3) == kSourceCopy;
            uint64_t& nAt = bSource ? nSourceAt : nTargetAt;
            // Both are below 2^63 here: the sum cannot wrap.
            const uint64_t nMagnitude = nOffset >> 1;
            if (nOffset & 1) {
                if (nMagnitude > nAt) return false;
                nAt -= nMagnitude;
            } else {
                nAt += nMagnitude;
            }
            if (bSource) {
                if (nAt > nSource || nLength > nSource - nAt) return false;
                if (kWrite) ByteCopy::Copy(pTarget + nOut, pSource + nAt, n);
            } else {
                // Only bytes already written; the run may go on reading what it writes.
                if (nAt >= nOut) return false;
                const size_t nDistance = static_cast<size_t>(nOut - nAt);
                if (kWrite) {
                    if (nDistance >= n)
                        ByteCopy::Copy(pTarget + nOut, pTarget + nAt, n);
                    else if (nDistance == 1)
                        ByteCopy::Fill(pTarget + nOut, pTarget[nAt], n);
                    else
                        RepeatBehind(pTarget + nOut, nDistance, n);
                }
            }
            nAt += nLength;
            break;
        }
        }
        nOut += nLength;
        if (kWrite && nOut - nCrcDone >= kCrcPiece) {
            nCrc = Crc32::Of(pTarget + nCrcDone, static_cast<size_t>(nOut - nCrcDone), nCrc);
            nCrcDone = nOut;
        }
    }
    if (kWrite) *pnCrc = Crc32::Of(pTarget + nCrcDone, static_cast<size_t>(nOut - nCrcDone), nCrc);
    return cur.AtEnd();
}

}  // namespace

ChecksumOutcome BpsApplier::Apply(const uint8_t* pPatch, size_t nPatch, RomImage& image) {
    PatchFrame frame;
    const ChecksumResult opened = frame.Open(pPatch, nPatch, "BPS1");
    if (opened != ChecksumResult::Applied) return ChecksumOutcome::Of(opened);

    PatchCursor cur = frame.Body();
    uint64_t nSource, nTarget, nMetadata;
    if (!cur.Number(&nSource) || !cur.Number(&nTarget) || !cur.Number(&nMetadata) || nSource > UINT32_MAX ||
        nTarget > UINT32_MAX || !cur.Take(nMetadata))
        return ChecksumOutcome::Of(ChecksumResult::ParseError);

    const ChecksumOutcome source =
        frame.CheckSource(image, static_cast<uint32_t>(nSource), static_cast<uint32_t>(nTarget));
    if (source.result != ChecksumResult::Applied) return source;

    const uint32_t nTargetSize = static_cast<uint32_t>(nTarget);
    if (!Walk<false>(cur, image.Data(), image.Size(), nullptr, nTargetSize))
        return ChecksumOutcome::Of(ChecksumResult::ParseError);

    // The actions read the source anywhere until the last one: the target needs a block of
    // its own, which then takes the source's place.
    void* pBlock = RomImage::Resize(nullptr, nTargetSize);
    if (!pBlock) return ChecksumOutcome::Of(ChecksumResult::OutOfMemory);
    uint32_t nCrc = 0;
    Walk<true>(cur, image.Data(), image.Size(), static_cast<uint8_t*>(pBlock), nTargetSize, &nCrc);
    image.Free();
    image.Adopt(pBlock, nTargetSize);
    return frame.CheckTargetCrc(nCrc);
}
