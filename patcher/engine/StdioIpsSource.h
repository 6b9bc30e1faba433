#pragma once
// A patch read through a standard file stream. Records are a few bytes each and every
// stream call pays for its lock, so the source reads ahead in large blocks of its own and
// shows the engine what it holds, to be applied from there.

#include <cstdio>

#include "patcher/engine/IpsSource.h"

class StdioIpsSource : public IpsSource {
public:
    // Twice the largest record: few records lie across a block's end.
    static constexpr size_t kBlockSize = 128 * 1024;

    // Opens in "rb" mode; IsOpen() tells whether it worked.
    explicit StdioIpsSource(const char* pszPath);
    ~StdioIpsSource() override;
    StdioIpsSource(const StdioIpsSource&) = delete;
    StdioIpsSource& operator=(const StdioIpsSource&) = delete;

    bool IsOpen() const noexcept { return m_pFile != nullptr; }
    size_t Read(void* pDest, size_t nBytes) override;
    const uint8_t* PeekBuffered(size_t* pnBytes) override {
        *pnBytes = m_nEnd - m_nPos;
        return m_pBlock ? m_pBlock + m_nPos : nullptr;
    }
    void Skip(size_t nBytes) override { m_nPos += nBytes < m_nEnd - m_nPos ? nBytes : m_nEnd - m_nPos; }
    void Close() noexcept;

private:
    FILE* m_pFile;
    uint8_t* m_pBlock;  // from the image heap; NULL: every read goes to the stream
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
};
