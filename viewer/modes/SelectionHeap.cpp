#include "viewer/modes/SelectionHeap.h"

#include <cstdlib>

namespace {
void* CrtAlloc(size_t n) { return std::malloc(n ? n : 1); }
void CrtFree(void* p) { std::free(p); }
}  // namespace

SelectionHeap::AllocFn SelectionHeap::s_pfnAlloc = &CrtAlloc;
SelectionHeap::FreeFn SelectionHeap::s_pfnFree = &CrtFree;

SelectionHeap::AllocFn SelectionHeap::SetAllocForTesting(AllocFn pfn) noexcept {
    AllocFn old = s_pfnAlloc;
    s_pfnAlloc = pfn ? pfn : &CrtAlloc;
    return old;
}

SelectionHeap::FreeFn SelectionHeap::SetFreeForTesting(FreeFn pfn) noexcept {
    FreeFn old = s_pfnFree;
    s_pfnFree = pfn ? pfn : &CrtFree;
    return old;
}
