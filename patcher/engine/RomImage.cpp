#include "patcher/engine/RomImage.h"

#include <cstring>

#include "patcher/engine/ImageHeap.h"

bool RomImage::AllocateInitial() {
    Free();
    m_pBlock = ImageHeap::Allocate(1);
    if (!m_pBlock) return false;
    *static_cast<uint8_t*>(m_pBlock) = 0;
    m_nSize = 0;
    m_nCapacity = 1;
    return true;
}

void RomImage::Adopt(void* pBlock, uint32_t nSize) noexcept {
    m_pBlock = pBlock;
    m_nSize = nSize;
    // setSize reallocates to the exact size, so that is all the block is known to hold.
    m_nCapacity = nSize;
}

bool RomImage::Grow(uint32_t nWriteStart, uint32_t nNewSize) noexcept {
    if (nNewSize > m_nCapacity) {
        // Quadrupling keeps many small extensions linear with few copies; no record reaches
        // past kFurthestReach, so the block never grows beyond what a patch can use.
        uint64_t want = static_cast<uint64_t>(m_nCapacity) * 4;
        if (want > kFurthestReach) want = kFurthestReach;
        if (want < nNewSize) want = nNewSize;
        void* p = ImageHeap::Reallocate(m_pBlock, static_cast<size_t>(want));
        if (!p && want > nNewSize) {
            want = nNewSize;
            p = ImageHeap::Reallocate(m_pBlock, static_cast<size_t>(want));
        }
        if (!p) return false;
        m_pBlock = p;
        m_nCapacity = static_cast<uint32_t>(want);
    }
    if (nWriteStart > m_nSize) std::memset(Data() + m_nSize, 0, (nWriteStart < nNewSize ? nWriteStart : nNewSize) - m_nSize);
    m_nSize = nNewSize;
    return true;
}

bool RomImage::ResizeExactly(uint32_t nNewSize) noexcept {
    // The heap may move a block of tens of megabytes even to the same size.
    if (nNewSize == m_nSize && nNewSize == m_nCapacity) return true;
    void* p = Resize(m_pBlock, nNewSize);
    if (!p) return false;
    m_pBlock = p;
    if (nNewSize > m_nSize) std::memset(Data() + m_nSize, 0, nNewSize - m_nSize);
    m_nSize = nNewSize;
    m_nCapacity = nNewSize ? nNewSize : 1;
    return true;
}

void* RomImage::Detach() noexcept {
    void* p = m_pBlock;
    m_pBlock = nullptr;
    m_nSize = 0;
    m_nCapacity = 0;
    return p;
}

void RomImage::Free() noexcept {
    ImageHeap::Free(m_pBlock);
    m_pBlock = nullptr;
    m_nSize = 0;
    m_nCapacity = 0;
}

void* RomImage::Resize(void* pBlock, uint32_t nNewSize) noexcept {
    return ImageHeap::Reallocate(pBlock, nNewSize ? nNewSize : 1);
}
