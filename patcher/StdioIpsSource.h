#pragma once
// A patch read through a buffered standard file stream.

#include <cstdio>

#include "patcher/IpsSource.h"

class StdioIpsSource : public IpsSource {
public:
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
};
