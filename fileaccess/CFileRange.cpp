#include "fileaccess/CFileRange.h"

#include <cstdint>
#include <memory>
#include <new>

#include "framework/UniqueHandle.h"

CFileRange::ObserverFn CFileRange::s_pfnObserver = nullptr;

namespace {

const DWORD kFullSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool HasText(LPCSTR psz) { return psz != nullptr && *psz != '\0'; }

// The chunk in bytes, or 0 when the size in KiB is none or does not fit a DWORD.
DWORD ChunkBytes(DWORD dwChunkKiB) {
    if (dwChunkKiB == 0 || dwChunkKiB > MAXDWORD / 1024) return 0;
    return dwChunkKiB * 1024;
}

// Full sharing: the viewer keeps its own handle and mapping of the same file.
ScopedHandle OpenSource(LPCSTR pszPath) {
    return ScopedHandle(::CreateFileA(pszPath, GENERIC_READ, kFullSharing, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

bool SeekTo(HANDLE hFile, LONGLONG nOffset) {
    LARGE_INTEGER li;
    li.QuadPart = nOffset;
    return ::SetFilePointerEx(hFile, li, nullptr, FILE_BEGIN) != FALSE;
}

// Attributes only, with full sharing: works beside any other opening, a mapping included.
bool IdentityOf(LPCSTR pszPath, BY_HANDLE_FILE_INFORMATION* pInfo) {
    if (!HasText(pszPath)) return false;
    ScopedHandle h(::CreateFileA(pszPath, FILE_READ_ATTRIBUTES, kFullSharing, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h && ::GetFileInformationByHandle(h.Get(), pInfo);
}

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

DWORD NextChunk(DWORD dwChunk, LONGLONG nRemaining) {
    return nRemaining < static_cast<LONGLONG>(dwChunk) ? static_cast<DWORD>(nRemaining) : dwChunk;
}

}  // namespace

CFileRange::ObserverFn CFileRange::SetObserverForTesting(ObserverFn pfn) noexcept {
    ObserverFn old = s_pfnObserver;
    s_pfnObserver = pfn;
    return old;
}

BOOL CFileRange::Read(BYTE* pBuffer, LPCSTR pszPath, DWORD dwChunkKiB, LONGLONG nFirst, LONGLONG nCount) {
    const DWORD dwChunk = ChunkBytes(dwChunkKiB);
    if (nFirst < 0 || nCount < 0 || dwChunk == 0 || !HasText(pszPath)) return FALSE;
    if (nCount > 0 && pBuffer == nullptr) return FALSE;
    // No buffer of this process can hold more: such a count is wrong, not large.
    if (static_cast<unsigned long long>(nCount) > static_cast<unsigned long long>(PTRDIFF_MAX)) return FALSE;

    ScopedHandle hFile = OpenSource(pszPath);
    if (!hFile || !SeekTo(hFile.Get(), nFirst)) return FALSE;

    LONGLONG nRemaining = nCount;
    BYTE* p = pBuffer;
    while (nRemaining > 0) {
        DWORD dwRead = 0;
        const BOOL bRead = ::ReadFile(hFile.Get(), p, NextChunk(dwChunk, nRemaining), &dwRead, nullptr);
        if (s_pfnObserver) s_pfnObserver(Transfer::Read, dwRead);
        if (!bRead || dwRead == 0) break;
        p += dwRead;
        nRemaining -= dwRead;
    }
    return nRemaining == 0;
}

BOOL CFileRange::Copy(LPCSTR pszTarget, LPCSTR pszSource, DWORD dwChunkKiB, LONGLONG nFirst, LONGLONG nCount) {
    const DWORD dwChunk = ChunkBytes(dwChunkKiB);
    if (nFirst < 0 || nCount < 0 || dwChunk == 0 || !HasText(pszTarget) || !HasText(pszSource)) return FALSE;

    // Everything that can fail without side effects comes before the target is created:
    // creating it truncates it, and it may be the file being shown.
    ScopedHandle hSource = OpenSource(pszSource);
    if (!hSource) return FALSE;
    BY_HANDLE_FILE_INFORMATION source = {}, target = {};
    if (!::GetFileInformationByHandle(hSource.Get(), &source)) return FALSE;
    if (IdentityOf(pszTarget, &target) && SameIdentity(source, target)) return FALSE;
    if (!SeekTo(hSource.Get(), nFirst)) return FALSE;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[dwChunk]);
    if (!buffer) return FALSE;

    ScopedHandle hTarget(::CreateFileA(pszTarget, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!hTarget) return FALSE;

    LONGLONG nRemaining = nCount;
    bool bWriteFailed = false;
    while (nRemaining > 0) {
        DWORD dwRead = 0;
        const BOOL bRead = ::ReadFile(hSource.Get(), buffer.get(), NextChunk(dwChunk, nRemaining), &dwRead, nullptr);
        if (s_pfnObserver) s_pfnObserver(Transfer::Read, dwRead);
        if (!bRead || dwRead == 0) break;
        nRemaining -= dwRead;
        DWORD dwWritten = 0;
        const BOOL bWritten = ::WriteFile(hTarget.Get(), buffer.get(), dwRead, &dwWritten, nullptr);
        if (s_pfnObserver) s_pfnObserver(Transfer::Write, dwWritten);
        if (!bWritten || dwWritten != dwRead) {
            bWriteFailed = true;
            break;
        }
    }
    const bool bClosed = ::CloseHandle(hTarget.Release()) != FALSE;
    if (!bWriteFailed && nRemaining == 0 && bClosed) return TRUE;
    // The user chose to replace this file; what is left of it is only part of the range.
    ::DeleteFileA(pszTarget);
    return FALSE;
}

BOOL CFileRange::IsSameFile(LPCSTR pszA, LPCSTR pszB) {
    BY_HANDLE_FILE_INFORMATION a = {}, b = {};
    return IdentityOf(pszA, &a) && IdentityOf(pszB, &b) && SameIdentity(a, b);
}
