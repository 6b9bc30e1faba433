#include "patcher/engine/PatchFrame.h"

#include <cstring>

#include "patcher/engine/Crc32.h"

namespace {
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
}  // namespace

ChecksumResult PatchFrame::Open(const uint8_t* pPatch, size_t nPatch, const char* pMagic) noexcept {
    // Another magic is another kind of file, whatever its last four bytes say.
    if (nPatch < kMagicSize + kFooterSize || std::memcmp(pPatch, pMagic, kMagicSize) != 0)
        return ChecksumResult::ParseError;
    m_pBody = pPatch + kMagicSize;
    m_pFooter = pPatch + nPatch - kFooterSize;
    if (Crc32::Of(pPatch, nPatch - 4) != Le32(m_pFooter + 8)) return ChecksumResult::PatchDamaged;
    m_nSourceCrc = Le32(m_pFooter);
    m_nTargetCrc = Le32(m_pFooter + 4);
    return ChecksumResult::Applied;
}

ChecksumOutcome PatchFrame::CheckSource(const RomImage& image, uint32_t nSourceSize,
                                        uint32_t nTargetSize) const noexcept {
    const uint32_t nCrc = Crc32::Of(image.Data(), image.Size());
    ChecksumResult result = ChecksumResult::Applied;
    if (image.Size() != nSourceSize || nCrc != m_nSourceCrc) {
        const bool bTarget = image.Size() == nTargetSize && nCrc == m_nTargetCrc;
        result = bTarget ? ChecksumResult::AlreadyPatched : ChecksumResult::WrongSource;
    }
    return {result, m_nSourceCrc, nSourceSize, nCrc, image.Size()};
}

ChecksumOutcome PatchFrame::CheckTarget(const RomImage& image) const noexcept {
    return CheckTargetCrc(Crc32::Of(image.Data(), image.Size()));
}

ChecksumOutcome PatchFrame::CheckTargetCrc(uint32_t nResultCrc) const noexcept {
    return {nResultCrc == m_nTargetCrc ? ChecksumResult::Applied : ChecksumResult::WrongResult, m_nTargetCrc, 0,
            nResultCrc, 0};
}
