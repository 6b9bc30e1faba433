#pragma once
// One directory entry found by CDirScanner::ScanFiles, with what the file system reported.

#include <windows.h>

#include "framework/CString.h"

class CDirEntry {
public:
    CString m_strPath;       // folder path, "\", the entry's long name
    // Folder path, "\", the entry's 8.3 name; empty when the long name is one already.
    CString m_strShortPath;
    BYTE m_bFolder = 0;      // 1 when FILE_ATTRIBUTE_DIRECTORY is set
    DWORD m_dwAttributes = 0;
    FILETIME m_ftCreation = {};
    FILETIME m_ftLastWrite = {};
    LONGLONG m_nSize = 0;

    // The path that opens the entry: a long name with characters the ANSI code page lacks
    // comes with '?' in their place (never part of a real name) and opens through the 8.3 name.
    const CString& OpenPath() const noexcept {
        return (m_strPath.Find('?') >= 0 && !m_strShortPath.IsEmpty()) ? m_strShortPath : m_strPath;
    }
};
