#pragma once
// The engine's diagnostic lines on the process's standard output.

#include <cstdio>

#include "patcher/IpsLog.h"

class StdoutIpsLog : public IpsLog {
public:
    explicit StdoutIpsLog(FILE* pOut = stdout) : m_pOut(pOut) {}
    // "Offset 0x001234 : modifications :<...>": the data as characters up to its first
    // zero byte, never past the record.
    void OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) override;
    static void PatchNotFound(FILE* pOut, const char* pszPath);

private:
    FILE* m_pOut;
};
