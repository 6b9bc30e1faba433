// Any bytes as a BPS patch (built as fuzz_bps) or a UPS patch (fuzz_ups, FUZZ_UPS defined),
// applied to a small image through a capped heap. The engine's result, its figures and the
// bytes it leaves are checked against the reference applier's, and every number the patch's
// bytes spell against the reference's reading of it: a number past 64 bits is refused by the
// formats' bounds too, so only this comparison sees the cursor's own guards.
//
// Input: byte 0 = options, byte 1 = the image's size in units of 4 bytes, then the patch.
// Random bytes almost never carry a right CRC32, so the options put right ones in, letting
// the fuzzer reach the actions: bit 0 the patch's own, bit 1 the source's (the image's),
// bit 2 the target's (the reference's result), bit 3 sizes the image after the header's
// source size when it is small; bit 4 makes the image pose as the target: sized after the
// header's target size when small, its CRC32 put in as the target's (after bit 2's).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "patcher/engine/BpsApplier.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/PatchCursor.h"
#include "patcher/engine/UpsApplier.h"
#include "tests/fuzz/support/CappedHeap.h"
#include "tests/support/PatchEncoder.h"
#include "tests/support/ReferencePatcher.h"

namespace {

using Bytes = std::vector<uint8_t>;

#ifdef FUZZ_UPS
ChecksumOutcome EngineApply(const Bytes& p, RomImage& img) { return UpsApplier::Apply(p.data(), p.size(), img); }
ReferencePatcher::Outcome ReferenceApply(const Bytes& p, const Bytes& img) {
    return ReferencePatcher::Ups(p, img, CappedHeap::kCap);
}
#else
ChecksumOutcome EngineApply(const Bytes& p, RomImage& img) { return BpsApplier::Apply(p.data(), p.size(), img); }
ReferencePatcher::Outcome ReferenceApply(const Bytes& p, const Bytes& img) {
    return ReferencePatcher::Bps(p, img, CappedHeap::kCap);
}
#endif

void PutLe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// From every place of the patch, one number: read alike, or refused alike.
void CheckNumbers(const Bytes& patch) {
    for (size_t at = 0; at < patch.size(); ++at) {
        PatchCursor cur(patch.data() + at, patch.data() + patch.size());
        size_t nRefAt = at;
        uint64_t v = 0, ref = 0;
        const bool bOk = cur.Number(&v), bRefOk = ReferencePatcher::Number(patch, &nRefAt, patch.size(), &ref);
        if (bOk != bRefOk) FuzzFail("a number read where the reference refuses it, or the other way");
        if (bOk && (v != ref || static_cast<size_t>(cur.Position() - patch.data()) != nRefAt))
            FuzzFail("a number read other than the reference reads it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t options = data[0];
    Bytes patch(data + 2, data + size);

    size_t nImage = size_t{data[1]} * 4;
    if ((options & 0x18) && patch.size() > 4) {
        PatchCursor cur(patch.data() + 4, patch.data() + patch.size());
        uint64_t nSource, nTarget;
        if (cur.Number(&nSource) && (options & 8) && nSource <= 4096) nImage = static_cast<size_t>(nSource);
        if ((options & 0x10) && cur.Number(&nTarget) && nTarget <= 4096) nImage = static_cast<size_t>(nTarget);
    }
    Bytes rom(nImage);
    for (size_t i = 0; i < nImage; ++i) rom[i] = static_cast<uint8_t>(i * 7 + data[1]);

    if (patch.size() >= 16) {
        if (options & 2) PutLe32(patch, patch.size() - 12, PatchEncoder::Crc(rom));
        if (options & 1) PatchEncoder::FixPatchCrc(patch);
        if (options & 4) {
            const ReferencePatcher::Outcome first = ReferenceApply(patch, rom);
            if (first.outcome.result == ChecksumResult::Applied || first.outcome.result == ChecksumResult::WrongResult)
                PutLe32(patch, patch.size() - 8, PatchEncoder::Crc(first.output));
            if (options & 1) PatchEncoder::FixPatchCrc(patch);
        }
        if (options & 0x10) {
            PutLe32(patch, patch.size() - 8, PatchEncoder::Crc(rom));
            if (options & 1) PatchEncoder::FixPatchCrc(patch);
        }
    }
    const ReferencePatcher::Outcome ref = ReferenceApply(patch, rom);
    CheckNumbers(patch);

    CappedHeap::StartInput();
    RomImage image;
    if (!image.AllocateInitial() || !image.GrowTo(static_cast<uint32_t>(nImage))) FuzzFail("the initial image");
    if (nImage) std::memcpy(image.Data(), rom.data(), nImage);
    const ChecksumOutcome o = EngineApply(patch, image);

    if (o.result != ref.outcome.result) FuzzFail("a result other than the reference's");
    if (o.result == ChecksumResult::OutOfMemory && !CappedHeap::Hit()) FuzzFail("out of memory with the heap not out");
    switch (o.result) {
    case ChecksumResult::WrongSource:
    case ChecksumResult::AlreadyPatched:
        if (o.expectedCrc != ref.outcome.expectedCrc || o.expectedSize != ref.outcome.expectedSize ||
            o.actualCrc != ref.outcome.actualCrc || o.actualSize != ref.outcome.actualSize)
            FuzzFail("the wrong source's figures differ");
        if (image.Size() != nImage || (nImage && std::memcmp(image.Data(), rom.data(), nImage) != 0))
            FuzzFail("the image changed before it was found not to be the source");
        break;
    case ChecksumResult::Applied:
    case ChecksumResult::WrongResult:
        if (o.expectedCrc != ref.outcome.expectedCrc || o.actualCrc != ref.outcome.actualCrc)
            FuzzFail("the result's CRC32s differ");
        if (image.Size() != ref.output.size()) FuzzFail("an output size other than the reference's");
        if (image.Size() && std::memcmp(image.Data(), ref.output.data(), image.Size()) != 0)
            FuzzFail("output bytes other than the reference's");
        break;
    default:
        break;
    }
    return 0;
}
