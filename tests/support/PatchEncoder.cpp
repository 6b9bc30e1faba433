#include "tests/support/PatchEncoder.h"

#include <zlib.h>

namespace {
void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

PatchEncoder::PatchEncoder(const char* pMagic) : m_bytes(pMagic, pMagic + 4) {}

PatchEncoder PatchEncoder::Bps(uint64_t nSource, uint64_t nTarget, const Bytes& metadata) {
    PatchEncoder e("BPS1");
    e.Number(nSource).Number(nTarget).Number(metadata.size()).Raw(metadata);
    return e;
}

PatchEncoder PatchEncoder::Ups(uint64_t nInput, uint64_t nOutput) {
    PatchEncoder e("UPS1");
    e.Number(nInput).Number(nOutput);
    return e;
}

PatchEncoder::Bytes PatchEncoder::UpsDiff(const Bytes& input, const Bytes& output) {
    PatchEncoder e = Ups(input.size(), output.size());
    const size_t n = input.size() > output.size() ? input.size() : output.size();
    auto at = [](const Bytes& b, size_t i) -> uint8_t { return i < b.size() ? b[i] : 0; };
    size_t last = 0;
    for (size_t i = 0; i < n;) {
        if (at(input, i) == at(output, i)) {
            ++i;
            continue;
        }
        Bytes x;
        const size_t start = i;
        for (; i < n && at(input, i) != at(output, i); ++i) x.push_back(at(input, i) ^ at(output, i));
        e.Hunk(start - last, x);
        last = i + 1;  // the zero ends the hunk at the first equal byte
        ++i;
    }
    return e.Finish(Crc(input), Crc(output));
}

PatchEncoder& PatchEncoder::Raw(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

PatchEncoder& PatchEncoder::Number(uint64_t value) {
    for (;;) {
        const uint8_t x = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            m_bytes.push_back(0x80 | x);
            return *this;
        }
        m_bytes.push_back(x);
        --value;
    }
}

PatchEncoder& PatchEncoder::Command(uint64_t nLength, unsigned action) { return Number((nLength - 1) << 2 | action); }

PatchEncoder& PatchEncoder::SourceRead(uint64_t nLength) { return Command(nLength, 0); }

PatchEncoder& PatchEncoder::TargetRead(const Bytes& bytes) { return Command(bytes.size(), 1).Raw(bytes); }

PatchEncoder& PatchEncoder::SourceCopy(uint64_t nLength, int64_t nOffset) {
    const uint64_t magnitude = nOffset < 0 ? 0 - uint64_t(nOffset) : uint64_t(nOffset);
    return Command(nLength, 2).Number(magnitude << 1 | (nOffset < 0));
}

PatchEncoder& PatchEncoder::TargetCopy(uint64_t nLength, int64_t nOffset) {
    const uint64_t magnitude = nOffset < 0 ? 0 - uint64_t(nOffset) : uint64_t(nOffset);
    return Command(nLength, 3).Number(magnitude << 1 | (nOffset < 0));
}

PatchEncoder& PatchEncoder::Hunk(uint64_t nSkip, const Bytes& xorBytes) {
    Number(nSkip).Raw(xorBytes);
    m_bytes.push_back(0);
    return *this;
}

PatchEncoder::Bytes PatchEncoder::Finish(uint32_t nSourceCrc, uint32_t nTargetCrc) const {
    Bytes b = m_bytes;
    PutLe32(b, nSourceCrc);
    PutLe32(b, nTargetCrc);
    PutLe32(b, Crc(b));
    return b;
}

uint32_t PatchEncoder::Crc(const Bytes& bytes) {
    return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

void PatchEncoder::FixPatchCrc(Bytes& patch) {
    if (patch.size() < 4) return;
    const uint32_t c = static_cast<uint32_t>(crc32_z(0, patch.data(), patch.size() - 4));
    for (int i = 0; i < 4; ++i) patch[patch.size() - 4 + i] = uint8_t(c >> (8 * i));
}
