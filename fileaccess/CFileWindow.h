#pragma once
// The viewer's window onto one open file: bytes only, whatever they encode. The view's
// address and bounds are valid until the next Open, SlideTo or Close.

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
    BOOL ReadFailed() const { return m_mmf.ViewLost(); }
    BOOL IsOpen() const { return m_mmf.IsAcquired(); }
    // NULL without a view (no file, or a failed slide, which leaves the start in place).
    const BYTE* View() const { return m_pView; }
    DWORD ViewLength() const { return m_dwViewLength; }
    LONGLONG ViewStart() const { return m_nViewStart; }
    LONGLONG FileSize() const { return m_nFileSize; }
    // The most a view holds: four allocation units.
    DWORD WindowSize() const { return m_dwWindowSize; }
    // Taken by the next Open or SlideTo.
    void SetWindowSize(DWORD dwSize) { m_dwWindowSize = dwSize; }
    const CMemMapFile2& Mapping() const { return m_mmf; }

private:
    // Tests make the states a failed mapping or a lost file leaves.
    friend class FileWindowProbe;

    CString m_strPath;
    DWORD m_dwWindowSize;
    CMemMapFile2 m_mmf;
    const BYTE* m_pView;
    DWORD m_dwViewLength;
    LONGLONG m_nViewStart;
    LONGLONG m_nFileSize;
};
