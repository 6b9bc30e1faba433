#include "patcher/HostSetSize.h"

#include "patcher/engine/RomImage.h"

extern "C" void* WINAPI setSize(void** ppBuffer, DWORD* pdwSize, DWORD dwNewSize) {
    if (!ppBuffer || !pdwSize) return nullptr;
    // A failed resize leaves the caller's block and size as they were.
    void* p = RomImage::Resize(*ppBuffer, dwNewSize);
    if (!p) return nullptr;
    *ppBuffer = p;
    *pdwSize = dwNewSize;
    return p;
}
