#pragma once
// Builds BPS and UPS patches piece by piece for the tests, the fuzz seeds' checks and the
// benchmark: the magic, numbers in the formats' variable-length spelling, actions or hunks,
// and a footer whose patch CRC32 covers what was built. No window code: built natively too.

#include <cstdint>
#include <vector>

class PatchEncoder {
public:
    using Bytes = std::vector<uint8_t>;

    static PatchEncoder Bps(uint64_t nSource, uint64_t nTarget, const Bytes& metadata = {});
    static PatchEncoder Ups(uint64_t nInput, uint64_t nOutput);
    // The magic alone, for headers spelled by hand.
    static PatchEncoder WithMagic(const char* pMagic) { return PatchEncoder(pMagic); }
    // A whole UPS patch from the two files, with the right CRC32s: one hunk per run of
    // differing bytes over the longer of the two, the shorter read as zeros past its end.
    static Bytes UpsDiff(const Bytes& input, const Bytes& output);

    PatchEncoder& Raw(const Bytes& bytes);
    PatchEncoder& Number(uint64_t value);

    PatchEncoder& SourceRead(uint64_t nLength);
    PatchEncoder& TargetRead(const Bytes& bytes);
    PatchEncoder& SourceCopy(uint64_t nLength, int64_t nOffset);
    PatchEncoder& TargetCopy(uint64_t nLength, int64_t nOffset);

    // A skip, the XOR bytes (none zero) and the zero that ends them.
    PatchEncoder& Hunk(uint64_t nSkip, const Bytes& xorBytes);

    // The bytes with the footer: the two CRC32s given and the patch's own.
    Bytes Finish(uint32_t nSourceCrc, uint32_t nTargetCrc) const;
    const Bytes& Body() const { return m_bytes; }

    static uint32_t Crc(const Bytes& bytes);
    // A finished patch whose footer's patch CRC32 is made right again after a change.
    static void FixPatchCrc(Bytes& patch);

private:
    explicit PatchEncoder(const char* pMagic);
    PatchEncoder& Command(uint64_t nLength, unsigned action);
    Bytes m_bytes;
};
