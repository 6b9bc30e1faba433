#include "patcher/ImageHeap.h"

#include <cstdlib>

namespace {
void* CrtRealloc(void* p, size_t n) { return std::realloc(p, n); }
}  // namespace

ImageHeap::ReallocFn ImageHeap::s_pfnRealloc = &CrtRealloc;

void ImageHeap::Free(void* p) noexcept { std::free(p); }

ImageHeap::ReallocFn ImageHeap::SetReallocForTesting(ReallocFn pfn) noexcept {
    ReallocFn old = s_pfnRealloc;
    s_pfnRealloc = pfn ? pfn : &CrtRealloc;
    return old;
}
