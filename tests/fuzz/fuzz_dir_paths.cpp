// Any bytes as a folder path and an entry name: the scanner's stripped folder is the path up
// to its last non-separator as the rules say (checked against a reference written from them),
// stripping again changes nothing, and the search paths and entry paths are the folder, one
// "\" and the pattern or name, with the folder untouched; the long-path form is prefixed
// once and keeps the path.
//
// Input: the folder, a 0 byte, then the name (up to the next 0).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "fileaccess/DirPaths.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& s) {
    std::fprintf(stderr, "fuzz_dir_paths: %s (\"%s\")\n", what, s.c_str());
    std::abort();
}

std::string Str(const CString& s) { return std::string(s.c_str(), static_cast<size_t>(s.GetLength())); }

// Trim the blanks at the end; the last "\" (else the last "/") ending what is left goes with
// them, and again, until neither ends it.
std::string ReferenceStrip(std::string path) {
    for (;;) {
        std::string t = path;
        while (!t.empty() && std::strchr(" \t\n\v\f\r", t.back()) && t.back() != '\0') t.pop_back();
        const size_t nBack = t.rfind('\\');
        const size_t nSep = nBack != std::string::npos ? nBack : t.rfind('/');
        if (nSep == std::string::npos || nSep + 1 != t.size()) return path;
        path = t.substr(0, nSep);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* pEnd = p + size;
    const char* pZero = static_cast<const char*>(std::memchr(p, 0, size));
    const std::string folder(p, pZero ? pZero : pEnd);
    std::string name;
    if (pZero) {
        const char* q = static_cast<const char*>(std::memchr(pZero + 1, 0, static_cast<size_t>(pEnd - pZero - 1)));
        name.assign(pZero + 1, q ? q : pEnd);
    }

    CString stripped(folder.c_str());
    DirPaths::StripTrailingSlash(stripped);
    const std::string s = Str(stripped);
    if (s != ReferenceStrip(folder)) Fail("a strip other than the rules'", folder);
    if (folder.compare(0, s.size(), s) != 0) Fail("a strip that is no prefix of the path", folder);
    CString again(stripped);
    DirPaths::StripTrailingSlash(again);
    if (Str(again) != s) Fail("a second strip that changes the path", folder);

    const CString cfolder(folder.c_str());
    if (Str(DirPaths::ChildrenSearch(cfolder)) != folder + "\\*.*") Fail("a children search other than folder\\*.*", folder);
    if (Str(DirPaths::SubFolder(cfolder, name.c_str())) != folder + "\\" + name) Fail("a sub-folder other than folder\\name", folder);
    const std::string prefix = Str(DirPaths::EntryPrefix(cfolder));
    if (prefix != s + "\\") Fail("an entry prefix other than the stripped folder and one \\", folder);

    // The long-path form: prefixed once, the path after its leading separators kept.
    const std::wstring wide(folder.begin(), folder.end());
    const std::wstring longForm = DirPaths::LongPathForm(wide);
    if (longForm.compare(0, 4, L"\\\\?\\") != 0 && longForm.compare(0, 4, L"\\\\.\\") != 0)
        Fail("a long-path form without the prefix", folder);
    if (DirPaths::LongPathForm(longForm) != longForm) Fail("a long-path form prefixed twice", folder);
    const std::wstring tail = wide.substr(std::min(wide.size(), wide.compare(0, 2, L"\\\\") == 0 ? size_t(2) : size_t(0)));
    if (longForm.size() < tail.size() || longForm.compare(longForm.size() - tail.size(), tail.size(), tail) != 0)
        Fail("a long-path form that lost part of the path", folder);
    return 0;
}
