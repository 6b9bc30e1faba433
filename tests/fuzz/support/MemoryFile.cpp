#include "tests/fuzz/support/MemoryFile.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct State {
    std::string name;
    const uint8_t* pBytes = nullptr;
    size_t nSize = 0;
    DWORD dwGranularity = 65536;
    DWORD dwLastError = 0;
    int nViews = 0;
    int nHandles = 0;
};
State g;

// Handles are tagged addresses of these two objects; anything else is no handle.
char g_fileTag;
char g_mappingTag;
HANDLE FileHandle() { return &g_fileTag; }
HANDLE MappingHandle() { return &g_mappingTag; }

}  // namespace

void MemoryFile::Install(const char* pszName, const uint8_t* pBytes, size_t nSize, uint32_t dwGranularity) {
    g.name = pszName;
    g.pBytes = pBytes;
    g.nSize = nSize;
    g.dwGranularity = dwGranularity;
}

int MemoryFile::LiveViews() { return g.nViews; }
int MemoryFile::LiveHandles() { return g.nHandles; }

void GetSystemInfo(SYSTEM_INFO* pInfo) {
    pInfo->dwPageSize = g.dwGranularity < 4096 ? g.dwGranularity : 4096;
    pInfo->dwAllocationGranularity = g.dwGranularity;
}

void SetLastError(DWORD dwError) { g.dwLastError = dwError; }
DWORD GetLastError() { return g.dwLastError; }

HANDLE CreateFileA(LPCSTR pszName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    if (!pszName || g.name != pszName) {
        g.dwLastError = 2;  // not found
        return INVALID_HANDLE_VALUE;
    }
    ++g.nHandles;
    return FileHandle();
}

DWORD GetFileSize(HANDLE hFile, DWORD* pdwHigh) {
    if (hFile != FileHandle()) {
        g.dwLastError = 6;  // invalid handle
        return INVALID_FILE_SIZE;
    }
    const uint64_t n = g.nSize;
    if (pdwHigh) *pdwHigh = static_cast<DWORD>(n >> 32);
    return static_cast<DWORD>(n);
}

HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD, DWORD, DWORD, LPCSTR) {
    // As the system does, an empty file has no mapping.
    if (hFile != FileHandle() || g.nSize == 0) return nullptr;
    ++g.nHandles;
    return MappingHandle();
}

LPVOID MapViewOfFile(HANDLE hMapping, DWORD, DWORD dwOffsetHigh, DWORD dwOffsetLow, SIZE_T nBytes) {
    if (hMapping != MappingHandle()) return nullptr;
    const uint64_t nOffset = (static_cast<uint64_t>(dwOffsetHigh) << 32) | dwOffsetLow;
    // The system refuses an offset off the granularity and a view past the end of the file;
    // a length of 0 maps to the end.
    if (nOffset % g.dwGranularity != 0 || nOffset >= g.nSize) return nullptr;
    if (nBytes == 0) nBytes = g.nSize - nOffset;
    if (nBytes > g.nSize - nOffset) return nullptr;
    void* p = std::malloc(nBytes);
    if (!p) return nullptr;
    std::memcpy(p, g.pBytes + nOffset, nBytes);
    ++g.nViews;
    return p;
}

BOOL FlushViewOfFile(LPCVOID pView, SIZE_T) { return pView != nullptr; }

BOOL UnmapViewOfFile(LPCVOID pView) {
    if (!pView) return FALSE;
    std::free(const_cast<void*>(pView));
    --g.nViews;
    return TRUE;
}

BOOL CloseHandle(HANDLE h) {
    if (h != FileHandle() && h != MappingHandle()) return FALSE;
    --g.nHandles;
    return TRUE;
}
