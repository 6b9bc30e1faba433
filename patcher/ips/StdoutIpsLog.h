#pragma once
// The engine's diagnostic lines on the process's standard output. Lines are gathered in a
// block of their own and written past the stream in large pieces: a host's standard output
// may well be unbuffered (a console, the null device), where the stream writes byte by byte.

#include <cstdio>
#include <memory>

#include "patcher/ips/IpsLog.h"

class StdoutIpsLog : public IpsLog {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    explicit StdoutIpsLog(FILE* pOut = stdout);
    ~StdoutIpsLog() override;  // flushes
    StdoutIpsLog(const StdoutIpsLog&) = delete;
    StdoutIpsLog& operator=(const StdoutIpsLog&) = delete;

    // "Offset 0x001234 : modifications :<...>": the data as characters up to its first
    // zero byte, never past the record.
    void OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) override;
    // Writes out what is gathered.
    void Flush();

    static void PatchNotFound(FILE* pOut, const char* pszPath);

private:
    void Put(const void* p, size_t n);
    void WriteThrough(const char* p, size_t n);

    FILE* m_pOut;
    std::unique_ptr<char[]> m_block;
    std::unique_ptr<char[]> m_convert;  // line ends for a text-mode descriptor
    size_t m_nUsed = 0;
};
