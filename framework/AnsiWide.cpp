#include "framework/AnsiWide.h"

#include <windows.h>

#include <climits>

std::wstring WideFromAnsi(const char* psz) {
    std::wstring out;
    if (!psz || !*psz) return out;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 1) return out;
    out.resize(static_cast<size_t>(n));
    const int nDone = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, &out[0], n);
    out.resize(nDone > 0 ? static_cast<size_t>(nDone) - 1 : 0);  // without the terminating zero
    return out;
}

std::string AnsiFromWide(const std::wstring& str) {
    std::string out;
    if (str.empty() || str.size() > INT_MAX) return out;
    const int nChars = static_cast<int>(str.size());
    const int n = ::WideCharToMultiByte(CP_ACP, 0, str.data(), nChars, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return out;
    out.resize(static_cast<size_t>(n));
    const int nDone = ::WideCharToMultiByte(CP_ACP, 0, str.data(), nChars, &out[0], n, nullptr, nullptr);
    out.resize(nDone > 0 ? static_cast<size_t>(nDone) : 0);
    return out;
}
