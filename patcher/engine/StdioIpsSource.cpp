#include "patcher/engine/StdioIpsSource.h"

#include <cstring>

#include "patcher/engine/ImageHeap.h"

StdioIpsSource::StdioIpsSource(const char* pszPath)
    : m_pFile(std::fopen(pszPath, "rb")),
      m_pBlock(m_pFile ? static_cast<uint8_t*>(ImageHeap::Allocate(kBlockSize)) : nullptr) {
    // Without the read-ahead block every read goes to the stream: slower, still correct.
    if (m_pFile && m_pBlock) std::setvbuf(m_pFile, nullptr, _IONBF, 0);
}

StdioIpsSource::~StdioIpsSource() { Close(); }

size_t StdioIpsSource::Read(void* pDest, size_t nBytes) {
    if (!m_pFile) return 0;
    if (!m_pBlock) return std::fread(pDest, 1, nBytes, m_pFile);
    auto* out = static_cast<uint8_t*>(pDest);
    size_t done = 0;
    while (done < nBytes) {
        if (m_nPos == m_nEnd) {
            // A large request bypasses the block; a small one refills it.
            if (nBytes - done >= kBlockSize) {
                size_t n = std::fread(out + done, 1, nBytes - done, m_pFile);
                return done + n;
            }
            m_nPos = 0;
            m_nEnd = std::fread(m_pBlock, 1, kBlockSize, m_pFile);
            if (m_nEnd == 0) break;
        }
        size_t n = m_nEnd - m_nPos;
        if (n > nBytes - done) n = nBytes - done;
        std::memcpy(out + done, m_pBlock + m_nPos, n);
        m_nPos += n;
        done += n;
    }
    return done;
}

void StdioIpsSource::Close() noexcept {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    ImageHeap::Free(m_pBlock);
    m_pBlock = nullptr;
    m_nPos = m_nEnd = 0;
}
