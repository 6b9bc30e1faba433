#include "viewer/ClipboardMemory.h"

ClipboardMemory::AllocFn ClipboardMemory::s_pfnAlloc = &::GlobalAlloc;

ClipboardMemory::AllocFn ClipboardMemory::SetAllocForTesting(AllocFn pfn) noexcept {
    AllocFn old = s_pfnAlloc;
    s_pfnAlloc = pfn ? pfn : &::GlobalAlloc;
    return old;
}
