#pragma once
// The directory scanner's path rules: the separators it strips and the search paths and entry
// paths it builds. No system calls, so that they also build and fuzz natively.

#include <string>

#include "framework/CString.h"

class DirPaths {
public:
    // Removes trailing separators (and the blanks after them) as the folder lists do: the root
    // of a drive, C:\, becomes C:. A "/" counts only in a path that holds no "\".
    static void StripTrailingSlash(CString& strPath);
    // What lists every entry of strFolder: strFolder\*.*
    static CString ChildrenSearch(const CString& strFolder);
    // A folder found in strFolder: strFolder\name
    static CString SubFolder(const CString& strFolder, const char* pszName);
    // What the entries of strFolder start with: the folder without its trailing separators,
    // then one "\". The search path and each entry's path are this followed by the pattern
    // or the entry's name.
    static CString EntryPrefix(const CString& strFolder);
    // A full path in the form that passes the system's path length limit: \\?\ before a
    // drive path, \\?\UNC\ in place of the two separators of a UNC path; a path already in
    // that form, or a device path (\\.\), is returned unchanged.
    static std::wstring LongPathForm(const std::wstring& strFull);
};
