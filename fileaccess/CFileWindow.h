#pragma once
// The viewer's window onto one open file. The display modes read the view's address and
// bounds straight from the public members; they are valid until the next Open, SlideTo or
// Close.

#include <windows.h>

#include "fileaccess/CMemMapFile2.h"
#include "framework/CString.h"

class CFileWindow {
public:
    CFileWindow();
    ~CFileWindow();
    CFileWindow(const CFileWindow&) = delete;
    CFileWindow& operator=(const CFileWindow&) = delete;

    BOOL Open(LPCSTR pszPath);
    void Close();
    const BYTE* SlideTo(LONGLONG nStart);
    CString GetPath() const { return m_strPath; }
    // A read of the shown file failed to arrive (cut from outside, medium gone): what the
    // views show since is zeros, and the file should be closed.
    BOOL ReadFailed() const { return m_mmf.m_nViewLost != 0; }

    CString m_strPath;
    DWORD m_dwWindowSize;
    CMemMapFile2 m_mmf;
    WORD m_wBomSize;
    const BYTE* m_pView;
    DWORD m_dwViewLength;
    LONGLONG m_nViewStart;
    LONGLONG m_nFileSize;
};
