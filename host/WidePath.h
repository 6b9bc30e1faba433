#pragma once
// Paths as the host opens them: UTF-16 for the wide file API, so that names outside the ANSI
// code page open, and in the long-path form once they reach MAX_PATH.

#include <string>

class WidePath {
public:
    // The ANSI code page's text as UTF-16.
    static std::wstring FromAnsi(const std::string& text);
    // UTF-16 text in the ANSI code page; a character it lacks becomes '?'.
    static std::string ToAnsi(const std::wstring& text);
    // The absolute form of a path (relative parts resolved), or the path as given when the
    // system cannot resolve it.
    static std::wstring Full(const std::wstring& path);
    // An absolute path the wide file API takes at any length: "\\?\" (or "\\?\UNC\") before
    // paths of MAX_PATH characters or more, shorter ones unchanged.
    static std::wstring Openable(const std::wstring& full);
};
