#pragma once
// What the patch tests spell their expectations with: bytes from a string and back, and the
// text a box shows for one of the product's formats.

#include <cstdio>
#include <string>

#include "tests/support/PatchEncoder.h"

namespace patchtext {

inline PatchEncoder::Bytes B(const std::string& s) { return PatchEncoder::Bytes(s.begin(), s.end()); }
inline std::string S(const PatchEncoder::Bytes& b) { return std::string(b.begin(), b.end()); }

template <class... Args>
std::string Text(const char* pszFormat, Args... args) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, pszFormat, args...);
    return buf;
}

}  // namespace patchtext
