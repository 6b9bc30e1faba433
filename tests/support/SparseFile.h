#pragma once
// Files of many GiB that cost no disk space, for offsets beyond 32 bits.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace testpaths {

// A file of nSize bytes that holds zeros except for the given blocks (offset, bytes); sparse
// on the Linux file systems that Wine runs on.
bool WriteSparseFile(const std::string& path, LONGLONG nSize,
                     const std::vector<std::pair<LONGLONG, std::string>>& blocks);

}  // namespace testpaths
