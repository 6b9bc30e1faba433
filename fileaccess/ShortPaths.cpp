#include "fileaccess/ShortPaths.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "framework/UniqueHandle.h"

namespace {

std::wstring Wide(const char* psz) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, &w[0], n);
    w.resize(static_cast<size_t>(n - 1));
    return w;
}

// Empty when the path holds a character the code page cannot: it would not open.
CString Ansi(const std::wstring& w) {
    BOOL bLost = FALSE;
    const int n = ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, &bLost);
    if (n <= 0 || bLost) return CString();
    CString s;
    char* p = s.GetBuffer(n);
    ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, p, n, nullptr, nullptr);
    s.ReleaseBuffer(n - 1);
    return s;
}

}  // namespace

CString ShortPaths::SiblingOf(const CString& strOpenPath, const wchar_t* pszEnding) {
    const std::wstring path = Wide(strOpenPath);
    const size_t nSlash = path.find_last_of(L"\\/");
    if (path.empty() || nSlash == std::wstring::npos) return CString();

    WIN32_FIND_DATAW fd;
    ScopedFindHandle find(::FindFirstFileW(path.c_str(), &fd));
    if (!find) return CString();
    const std::wstring longName = fd.cFileName;
    const size_t nEnding = std::wcslen(pszEnding);
    if (longName.size() < nEnding) return CString();

    const std::wstring sibling = path.substr(0, nSlash + 1) + longName.substr(0, longName.size() - nEnding) + pszEnding;
    const DWORD n = ::GetShortPathNameW(sibling.c_str(), nullptr, 0);
    if (n == 0) return CString();
    std::wstring shortPath(n, L'\0');
    const DWORD nGot = ::GetShortPathNameW(sibling.c_str(), &shortPath[0], n);
    if (nGot == 0 || nGot >= n) return CString();
    shortPath.resize(nGot);
    return Ansi(shortPath);
}
