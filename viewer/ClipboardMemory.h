#pragma once
// The global memory that the copy hands to the clipboard. It is allocated through one
// replaceable function so that tests can make it fail; blocks are released with GlobalFree.

#include <windows.h>

class ClipboardMemory {
public:
    using AllocFn = HGLOBAL(WINAPI*)(UINT uFlags, SIZE_T nBytes);

    // Moveable and shareable, as the clipboard wants it.
    static HGLOBAL Allocate(SIZE_T nBytes) noexcept { return s_pfnAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes); }

    // Returns the function in use before; pass it back (or NULL) to restore.
    static AllocFn SetAllocForTesting(AllocFn pfn) noexcept;

private:
    static AllocFn s_pfnAlloc;
};
