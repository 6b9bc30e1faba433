#pragma once
// One file held in memory behind the system calls that the mapped file window makes, for the
// native fuzz build of the viewer's cores. Each mapped view is a heap block of exactly its
// length holding a copy of its bytes, so that the sanitizer sees any read past a view.

#include <cstddef>
#include <cstdint>

class MemoryFile {
public:
    // The file that CreateFileA opens under pszName from now on, and the allocation
    // granularity that GetSystemInfo reports. The bytes must outlive the file's use.
    static void Install(const char* pszName, const uint8_t* pBytes, size_t nSize, uint32_t dwGranularity);
    // Views mapped and not yet unmapped, and handles opened and not yet closed.
    static int LiveViews();
    static int LiveHandles();
};
