#pragma once
// What the checksummed formats share around their body: a four-byte magic, a footer of the
// source's, the target's and the patch's CRC32 (little-endian), and the image checked against
// the source before anything is applied.

#include <cstddef>
#include <cstdint>

#include "patcher/engine/ChecksummedPatch.h"
#include "patcher/engine/PatchCursor.h"
#include "patcher/engine/RomImage.h"

class PatchFrame {
public:
    static constexpr size_t kMagicSize = 4;
    static constexpr size_t kFooterSize = 12;

    // ParseError when the patch cannot hold the magic and the footer or has another magic,
    // PatchDamaged when its CRC32 is not that of all its bytes but the last four, else Applied.
    ChecksumResult Open(const uint8_t* pPatch, size_t nPatch, const char* pMagic) noexcept;

    // The bytes between the magic and the footer; valid after Open gave Applied.
    PatchCursor Body() const noexcept { return PatchCursor(m_pBody, m_pFooter); }
    uint32_t SourceCrc() const noexcept { return m_nSourceCrc; }
    uint32_t TargetCrc() const noexcept { return m_nTargetCrc; }

    // Applied when the image's size and CRC32 are the source's; else AlreadyPatched when they
    // are the target's, WrongSource otherwise, both with the source's and the image's figures.
    // The source wins when a patch's source and target are the same file.
    ChecksumOutcome CheckSource(const RomImage& image, uint32_t nSourceSize, uint32_t nTargetSize) const noexcept;
    // WrongResult with both CRC32s when the image is not the target, else Applied.
    ChecksumOutcome CheckTarget(const RomImage& image) const noexcept;
    // The same for a result whose CRC32 was taken as it was made.
    ChecksumOutcome CheckTargetCrc(uint32_t nResultCrc) const noexcept;

private:
    const uint8_t* m_pBody = nullptr;
    const uint8_t* m_pFooter = nullptr;
    uint32_t m_nSourceCrc = 0;
    uint32_t m_nTargetCrc = 0;
};
