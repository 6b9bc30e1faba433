#include "patcher/ips/StdioIpsSource.h"

#include <cstring>

#include "patcher/ips/ImageHeap.h"

StdioIpsSource::StdioIpsSource(const char* pszPath)
    : m_pFile(std::fopen(pszPath, "rb")),
      m_pBlock(m_pFile ? static_cast<uint8_t*>(ImageHeap::Allocate(kBlockSize)) : nullptr) {
    // Without the read-ahead block every read goes to the stream: slower, still correct.
    if (m_pFile && m_pBlock) std::setvbuf(m_pFile, nullptr, _IONBF, 0);
}

StdioIpsSource::~StdioIpsSource() { Close(); }

bool StdioIpsSource::Refill() {
    if (m_bAtEnd) return false;
    const size_t nLeft = m_nEnd - m_nPos;
    if (nLeft && m_nPos) std::memmove(m_pBlock, m_pBlock + m_nPos, nLeft);
    m_nPos = 0;
    m_nEnd = nLeft;
    const size_t n = std::fread(m_pBlock + nLeft, 1, kBlockSize - nLeft, m_pFile);
    m_nEnd += n;
    if (n < kBlockSize - nLeft) m_bAtEnd = true;
    return n > 0;
}

const uint8_t* StdioIpsSource::TakeBuffered(size_t nBytes) {
    if (!m_pBlock || nBytes > kBlockSize) return nullptr;
    while (m_nEnd - m_nPos < nBytes)
        if (!Refill()) return nullptr;
    const uint8_t* p = m_pBlock + m_nPos;
    m_nPos += nBytes;
    return p;
}

size_t StdioIpsSource::Read(void* pDest, size_t nBytes) {
    if (!m_pFile) return 0;
    if (!m_pBlock) return std::fread(pDest, 1, nBytes, m_pFile);
    auto* out = static_cast<uint8_t*>(pDest);
    size_t done = 0;
    while (done < nBytes) {
        if (m_nPos == m_nEnd) {
            // A large request bypasses the block; a small one refills it.
            if (nBytes - done >= kBlockSize) {
                if (m_bAtEnd) break;
                size_t n = std::fread(out + done, 1, nBytes - done, m_pFile);
                if (n < nBytes - done) m_bAtEnd = true;
                return done + n;
            }
            if (!Refill()) break;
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
    m_bAtEnd = false;
}
