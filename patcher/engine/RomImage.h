#pragma once
// The ROM image: one block of the module's heap and its exact size in bytes.
// The host resizes it through setSize while it fills it in; the patch engine grows it.
// No window code here: the engine is tested and fuzzed on its own.

#include <cstddef>
#include <cstdint>

class RomImage {
public:
    // The furthest end of any IPS record: offset 0xFFFFFF plus 0xFFFF bytes.
    static constexpr uint32_t kFurthestReach = 0xFFFFFF + 0xFFFF;

    RomImage() = default;
    ~RomImage() { Free(); }
    RomImage(const RomImage&) = delete;
    RomImage& operator=(const RomImage&) = delete;

    // The block the host is handed: 1 byte holding 0, size 0. False when the heap is out.
    bool AllocateInitial();
    // Takes back the block and size the host left after filling the image in.
    void Adopt(void* pBlock, uint32_t nSize) noexcept;
    // Hands the block over (to the host, which may move it through setSize).
    void* Detach() noexcept;

    uint8_t* Data() noexcept { return static_cast<uint8_t*>(m_pBlock); }
    const uint8_t* Data() const noexcept { return static_cast<const uint8_t*>(m_pBlock); }
    uint32_t Size() const noexcept { return m_nSize; }

    // Grows the image to nNewSize bytes (never shrinks); new bytes are zero. The block grows
    // geometrically underneath so that many small extensions stay linear. False when the
    // heap cannot supply it; the image is then unchanged.
    bool GrowTo(uint32_t nNewSize) noexcept { return GrowToWrite(nNewSize, nNewSize); }
    // The same for a caller that writes every byte from nWriteStart to nNewSize itself at
    // once: only the new bytes before nWriteStart are zeroed.
    bool GrowToWrite(uint32_t nWriteStart, uint32_t nNewSize) noexcept {
        return nNewSize <= m_nSize || Grow(nWriteStart, nNewSize);
    }
    // Makes the image exactly nNewSize bytes, its block too: a shrink gives the tail back, a
    // growth zeroes the new bytes. False when the heap cannot supply it; the image is then
    // unchanged.
    bool ResizeExactly(uint32_t nNewSize) noexcept;
    // Cuts the image to nNewSize bytes when it is longer; the block keeps its capacity, so
    // that this cannot fail. A later growth zeroes what it does not write, as ever.
    void Truncate(uint32_t nNewSize) noexcept {
        if (nNewSize < m_nSize) m_nSize = nNewSize;
    }
    void Free() noexcept;

    // The heap operation behind setSize: a block of nNewSize bytes keeping the first
    // min(old, new); NULL pBlock makes a new block. A size of 0 keeps a 1-byte block, since
    // the heap's reallocation to 0 frees the block and would leave the caller nothing valid.
    // NULL when the heap is out; pBlock is then still valid.
    static void* Resize(void* pBlock, uint32_t nNewSize) noexcept;

private:
    bool Grow(uint32_t nWriteStart, uint32_t nNewSize) noexcept;

    void* m_pBlock = nullptr;
    uint32_t m_nSize = 0;
    uint32_t m_nCapacity = 0;
};
