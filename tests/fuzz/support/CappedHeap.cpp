#include "tests/fuzz/support/CappedHeap.h"

#include <cstdio>
#include <cstdlib>

#include "patcher/engine/ImageHeap.h"

namespace {

bool g_bHit = false;
size_t g_nCap = CappedHeap::kCap;

void* CappedRealloc(void* p, size_t n) {
    if (n > g_nCap) {
        g_bHit = true;
        return nullptr;
    }
    return std::realloc(p, n);
}

}  // namespace

void CappedHeap::StartInput(size_t nCap) {
    static const ImageHeap::ReallocFn installed = ImageHeap::SetReallocForTesting(&CappedRealloc);
    (void)installed;
    g_bHit = false;
    g_nCap = nCap;
}

bool CappedHeap::Hit() { return g_bHit; }

void FuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}
