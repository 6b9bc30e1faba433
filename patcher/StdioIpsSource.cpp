#include "patcher/StdioIpsSource.h"

StdioIpsSource::StdioIpsSource(const char* pszPath) : m_pFile(std::fopen(pszPath, "rb")) {
    // Records are a few bytes each: a larger buffer saves most of the stream's refills.
    if (m_pFile) std::setvbuf(m_pFile, nullptr, _IOFBF, 64 * 1024);
}

StdioIpsSource::~StdioIpsSource() { Close(); }

size_t StdioIpsSource::Read(void* pDest, size_t nBytes) {
    return m_pFile ? std::fread(pDest, 1, nBytes, m_pFile) : 0;
}

void StdioIpsSource::Close() noexcept {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}
