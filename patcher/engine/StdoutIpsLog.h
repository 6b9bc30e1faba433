#pragma once
// The engine's diagnostic lines on the process's standard output. Lines are gathered in a
// block of their own, already in the descriptor's line-end form, and each full block is written
// past the stream at once: a host's standard output may well be unbuffered (a console, the
// null device), where the stream writes byte by byte.

#include <cstdio>

#include "patcher/engine/IpsLog.h"

class StdoutIpsLog : public IpsLog {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    // How lines end: as the stream's descriptor converts them, or as given (the CR LF form is
    // otherwise only reached through a Windows text-mode descriptor).
    enum class LineEnd { OfTheStream, Lf, CrLf };

    explicit StdoutIpsLog(FILE* pOut = stdout, LineEnd lineEnd = LineEnd::OfTheStream);
    ~StdoutIpsLog() override;  // flushes
    StdoutIpsLog(const StdoutIpsLog&) = delete;
    StdoutIpsLog& operator=(const StdoutIpsLog&) = delete;

    // "Offset 0x001234 : modifications :<...>": the data as characters up to its first
    // zero byte, never past the record.
    void OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) override;
    // Writes out what is gathered.
    void Flush();

    // "Fichier IPS <path> introuvable", the format's name in place of IPS for the others.
    static void PatchNotFound(FILE* pOut, const char* pszPath, const char* pszFormat = "IPS");

private:
    // Room for at least nBytes more, writing the block out first when needed.
    void Reserve(size_t nBytes);
    void PutLineEnd();
    void WriteThrough(const char* p, size_t n);

    FILE* m_pOut;
    bool m_bCrLf;       // a text-mode descriptor: lines end in CR LF, written here
    char* m_pBlock;     // from the image heap, or m_fallback when it could not be had
    size_t m_nCapacity;
    size_t m_nUsed = 0;
    char m_fallback[256];
};
