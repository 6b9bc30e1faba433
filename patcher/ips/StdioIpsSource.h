#pragma once
// A patch read through a standard file stream. Records are a few bytes each and every
// stream call pays for its lock, so the source reads ahead in large blocks of its own.

#include <cstdio>
#include <memory>

#include "patcher/ips/IpsSource.h"

class StdioIpsSource : public IpsSource {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    // Opens in "rb" mode; IsOpen() tells whether it worked.
    explicit StdioIpsSource(const char* pszPath);
    ~StdioIpsSource() override;
    StdioIpsSource(const StdioIpsSource&) = delete;
    StdioIpsSource& operator=(const StdioIpsSource&) = delete;

    bool IsOpen() const noexcept { return m_pFile != nullptr; }
    size_t Read(void* pDest, size_t nBytes) override;
    void Close() noexcept;

private:
    FILE* m_pFile;
    std::unique_ptr<unsigned char[]> m_block;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
};
