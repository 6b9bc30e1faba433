#pragma once
// The heap that holds a selection read from the file (m_pSelText). Allocation and release go
// through replaceable functions so that tests can make the heap run out at a chosen copy.

#include <cstddef>

class SelectionHeap {
public:
    using AllocFn = void* (*)(size_t n);
    using FreeFn = void (*)(void* p);

    static unsigned char* Allocate(size_t n) noexcept { return static_cast<unsigned char*>(s_pfnAlloc(n)); }
    static void Free(void* p) noexcept { s_pfnFree(p); }

    // Each returns the function in use before; pass it back (or NULL) to restore.
    static AllocFn SetAllocForTesting(AllocFn pfn) noexcept;
    static FreeFn SetFreeForTesting(FreeFn pfn) noexcept;

private:
    static AllocFn s_pfnAlloc;
    static FreeFn s_pfnFree;
};
