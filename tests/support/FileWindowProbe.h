#pragma once
// The tests' way into a file window's state: a view over bytes of the test's own, or the
// mapping held away, as the system's failures leave it.

#include "fileaccess/CFileWindow.h"

class FileWindowProbe {
public:
    // A window never opened that shows nLength bytes at p as the view at nViewStart.
    static void ShowBytes(CFileWindow& fw, const BYTE* p, DWORD nLength, LONGLONG nViewStart, LONGLONG nFileSize) {
        fw.m_pView = p;
        fw.m_dwViewLength = nLength;
        fw.m_nViewStart = nViewStart;
        fw.m_nFileSize = nFileSize;
    }
    static const BYTE*& View(CFileWindow& fw) { return fw.m_pView; }
    static HANDLE& Mapping(CFileWindow& fw) { return fw.m_mmf.m_hMapping; }
    static CString& Path(CFileWindow& fw) { return fw.m_strPath; }
};
