#include "patcher/engine/ImageHeap.h"

#include <cstdlib>

namespace {
void* CrtRealloc(void* p, size_t n) { return std::realloc(p, n); }
void CrtFree(void* p) { std::free(p); }
}  // namespace

ImageHeap::ReallocFn ImageHeap::s_pfnRealloc = &CrtRealloc;
ImageHeap::FreeFn ImageHeap::s_pfnFree = &CrtFree;

ImageHeap::FreeFn ImageHeap::SetFreeForTesting(FreeFn pfn) noexcept {
    FreeFn old = s_pfnFree;
    s_pfnFree = pfn ? pfn : &CrtFree;
    return old;
}

ImageHeap::ReallocFn ImageHeap::SetReallocForTesting(ReallocFn pfn) noexcept {
    ReallocFn old = s_pfnRealloc;
    s_pfnRealloc = pfn ? pfn : &CrtRealloc;
    return old;
}
