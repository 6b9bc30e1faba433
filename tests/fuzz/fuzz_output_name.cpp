// Any bytes as the host's ROM name and the output folder: the name part of the output path
// holds no separator, ':', control character or * ? " < > |, keeps every other byte in
// place, carries the ROM's number exactly when the name held a '?', and the folder prefix
// comes through untouched.
//
// Input: the folder, a 0 byte, then the ROM name (up to the next 0; none at all: no name),
// then after that 0 up to 4 bytes of the ROM's number, little-endian (missing bytes are 0).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "patcher/OutputFileName.h"

namespace {

[[noreturn]] void Fail(const char* what, size_t at) {
    std::fprintf(stderr, "fuzz_output_name: %s (byte %zu)\n", what, at);
    std::abort();
}

bool IsForbidden(unsigned char c) { return c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* pEnd = p + size;
    const char* pZero = static_cast<const char*>(std::memchr(p, 0, size));
    const std::string folder(p, pZero ? pZero : pEnd);
    const bool bHasName = pZero != nullptr;
    std::string name;
    if (bHasName) {
        const char* q = static_cast<const char*>(std::memchr(pZero + 1, 0, static_cast<size_t>(pEnd - pZero - 1)));
        name.assign(pZero + 1, q ? q : pEnd);
    }
    const char* pszName = bHasName ? name.c_str() : nullptr;
    uint32_t uNumber = 0;
    if (bHasName) {
        const size_t nUsed = static_cast<size_t>(pZero + 1 - p) + name.size() + 1;
        for (size_t i = 0; i < 4 && nUsed + i < size; ++i) uNumber |= uint32_t(data[nUsed + i]) << (8 * i);
    }
    const int nNumber = static_cast<int>(uNumber);

    const CString safe = OutputFileName::SafeRomName(pszName);
    // The native build has no double-byte code page: every byte is a character of its own.
    if (static_cast<size_t>(safe.GetLength()) != name.size()) Fail("a name of another length", name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char in = static_cast<unsigned char>(name[i]);
        const char out = safe[static_cast<int>(i)];
        if (IsForbidden(in) ? out != '_' : out != name[i]) Fail("a byte changed other than a forbidden one", i);
    }

    const CString path = OutputFileName::Build(CString(folder.c_str()), pszName, nNumber);
    const std::string number = name.find('?') != std::string::npos ? " [" + std::to_string(nNumber) + "]" : "";
    const std::string want = folder + "\\patched_" + std::string(safe.c_str()) + number + ".gba";
    if (std::string(path.c_str(), static_cast<size_t>(path.GetLength())) != want)
        Fail("a path other than folder\\patched_name.gba, with \" [number]\" for a name with '?'", 0);
    return 0;
}
