#pragma once
// One directory entry found by CDirScanner::ScanFiles, with what the file system reported.

#include <windows.h>

#include "framework/CString.h"

class CDirEntry {
public:
    CString m_strPath;       // folder path, "\", the entry's long name
    BYTE m_bFolder = 0;      // 1 when FILE_ATTRIBUTE_DIRECTORY is set
    DWORD m_dwAttributes = 0;
    FILETIME m_ftCreation = {};
    FILETIME m_ftLastWrite = {};
    LONGLONG m_nSize = 0;
};
