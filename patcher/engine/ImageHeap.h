#pragma once
// The heap that ROM images, record buffers and setSize share. Everything goes through one
// reallocation function so that tests can make the heap run out at a chosen call.

#include <cstddef>

class ImageHeap {
public:
    using ReallocFn = void* (*)(void* p, size_t n);
    using FreeFn = void (*)(void* p);

    static void* Allocate(size_t n) noexcept { return s_pfnRealloc(nullptr, n); }
    static void* Reallocate(void* p, size_t n) noexcept { return s_pfnRealloc(p, n); }
    static void Free(void* p) noexcept { s_pfnFree(p); }

    // Each returns the function in use before; pass it back (or NULL) to restore.
    static ReallocFn SetReallocForTesting(ReallocFn pfn) noexcept;
    static FreeFn SetFreeForTesting(FreeFn pfn) noexcept;

private:
    static ReallocFn s_pfnRealloc;
    static FreeFn s_pfnFree;
};
