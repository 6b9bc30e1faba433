#pragma once
// A file mapped read-only through one view of at most a few allocation units, which can be
// slid along the file. Sizes and offsets are 64-bit; only a view's length is 32-bit.

#include <windows.h>

#include "framework/CObject.h"
#include "framework/CString.h"

class CMemMapFile2 : public CObject {
    DECLARE_DYNAMIC(CMemMapFile2)
public:
    CMemMapFile2();
    ~CMemMapFile2() override;
    CMemMapFile2(const CMemMapFile2&) = delete;
    CMemMapFile2& operator=(const CMemMapFile2&) = delete;

    BOOL OpenMapping(const CString& strPath, DWORD dwShareMode, LONGLONG nStart,
                     DWORD dwWindowSize, LPSECURITY_ATTRIBUTES pSecurity);
    const BYTE* AcquireView();
    BOOL ReleaseView();
    const BYTE* SlideView(LONGLONG nStart, DWORD dwLength);
    void CloseMapping();

    LONGLONG FileSize() const { return m_nFileSize; }
    LONGLONG ViewStart() const { return m_nViewStart; }
    const BYTE* View() const { return m_pView; }
    DWORD ViewLength() const { return m_dwViewLength; }
    DWORD WindowSize() const { return m_dwWindowSize; }
    BOOL IsAcquired() const { return m_bAcquired; }
    // Set when a read of the view failed to arrive (see ViewFaultGuard): the view holds zeros
    // since, and no further view is mapped until the file is closed.
    BOOL ViewLost() const { return m_nViewLost != 0; }
    // What an opening holds: INVALID_HANDLE_VALUE, NULL and an empty name once closed.
    HANDLE FileHandle() const { return m_hFile; }
    HANDLE MappingHandle() const { return m_hMapping; }
    const CString& MappingName() const { return m_strMappingName; }

protected:
    BOOL CreateView(HANDLE hFile, LPSECURITY_ATTRIBUTES pSecurity, LONGLONG nSize, LONGLONG nStart);
    static CString MakeMappingName(const CString& strPath);

private:
    // Tests put the mapping away to see how a refused slide is taken.
    friend class FileWindowProbe;

    BYTE* MapWatched(LONGLONG nStart, DWORD dwLength);
    void UnmapView();

    LONGLONG m_nFileSize;
    LONGLONG m_nViewStart;
    DWORD m_dwGranularity;
    HANDLE m_hFile;
    HANDLE m_hMapping;
    BYTE* m_pView;
    CString m_strMappingName;
    BOOL m_bAcquired;
    DWORD m_dwViewLength;
    DWORD m_dwWindowSize;
    volatile LONG m_nViewLost;
};
