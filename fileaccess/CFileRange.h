#pragma once
// Reads or copies a byte range of a file by its path, in chunks, with a second opening that
// shares the file with the viewer's own handle and mapping. Offsets and counts are 64-bit.

#include <windows.h>

class CFileRange {
public:
    enum class Transfer { Read, Write };
    // Told the size of every read (the bytes it returned) and every write (the bytes written).
    using ObserverFn = void (*)(Transfer kind, DWORD dwBytes);

    // Reads nCount bytes from offset nFirst into pBuffer, which must hold nCount bytes.
    // TRUE only when all of them were read. A negative offset or count, or a count that no
    // buffer could hold, gives FALSE at once, with the buffer untouched.
    static BOOL Read(BYTE* pBuffer, LPCSTR pszPath, DWORD dwChunkKiB, LONGLONG nFirst, LONGLONG nCount);

    // Writes the range into pszTarget, replacing the file. Refuses a target that is the
    // source itself, before touching anything; a copy that fails after creating the target
    // removes it, so that no half-written file passes for a saved one.
    static BOOL Copy(LPCSTR pszTarget, LPCSTR pszSource, DWORD dwChunkKiB, LONGLONG nFirst, LONGLONG nCount);

    // The same file by identity (volume and file index), whatever the spelling: case, short
    // names, ".." detours, other links. A path that names no existing file is never the same.
    static BOOL IsSameFile(LPCSTR pszA, LPCSTR pszB);

    // Returns the observer in use before; pass it back (or NULL) to restore.
    static ObserverFn SetObserverForTesting(ObserverFn pfn) noexcept;

private:
    static ObserverFn s_pfnObserver;
};
