#include "fileaccess/CMemMapFile2.h"

#include "fileaccess/ViewFaultGuard.h"

IMPLEMENT_DYNAMIC(CMemMapFile2, CObject)

namespace {

DWORD SystemGranularity() {
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    return si.dwAllocationGranularity;
}

LONGLONG AlignDown(LONGLONG n, DWORD dwUnit) { return n - n % static_cast<LONGLONG>(dwUnit); }

BYTE* MapAt(HANDLE hMapping, LONGLONG nStart, DWORD dwLength) {
    const ULONGLONG u = static_cast<ULONGLONG>(nStart);
    return static_cast<BYTE*>(::MapViewOfFile(hMapping, FILE_MAP_READ, static_cast<DWORD>(u >> 32),
                                              static_cast<DWORD>(u), dwLength));
}

// Closes whatever an opening has acquired so far unless the opening got to its end.
class CloseUnlessKept {
public:
    explicit CloseUnlessKept(CMemMapFile2& mmf) : m_mmf(mmf) {}
    ~CloseUnlessKept() {
        if (!m_bKeep) m_mmf.CloseMapping();
    }
    CloseUnlessKept(const CloseUnlessKept&) = delete;
    CloseUnlessKept& operator=(const CloseUnlessKept&) = delete;
    void Keep() { m_bKeep = true; }

private:
    CMemMapFile2& m_mmf;
    bool m_bKeep = false;
};

}  // namespace

CMemMapFile2::CMemMapFile2()
    : m_nFileSize(0),
      m_nViewStart(0),
      m_dwGranularity(SystemGranularity()),
      m_hFile(INVALID_HANDLE_VALUE),
      m_hMapping(nullptr),
      m_pView(nullptr),
      m_bAcquired(FALSE),
      m_dwViewLength(0),
      m_dwWindowSize(0),
      m_nViewLost(0) {}

CMemMapFile2::~CMemMapFile2() { CloseMapping(); }

BOOL CMemMapFile2::OpenMapping(const CString& strPath, DWORD dwShareMode, LONGLONG nStart,
                               DWORD dwWindowSize, LPSECURITY_ATTRIBUTES pSecurity) {
    // Opening over an open file would otherwise orphan its handles.
    CloseMapping();
    CloseUnlessKept guard(*this);
    // A window of 0 would map the whole file, which a 32-bit process cannot hold.
    if (dwWindowSize == 0) return FALSE;

    m_hFile = ::CreateFileA(strPath, GENERIC_READ, dwShareMode, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) return FALSE;

    // A stale error code would make a genuine low part of 0xFFFFFFFF look like a failure.
    ::SetLastError(NO_ERROR);
    DWORD dwHigh = 0;
    const DWORD dwLow = ::GetFileSize(m_hFile, &dwHigh);
    if (dwLow == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) return FALSE;
    m_nFileSize = static_cast<LONGLONG>((static_cast<ULONGLONG>(dwHigh) << 32) | dwLow);
    if (m_nFileSize <= 0) return FALSE;  // an empty file cannot be mapped

    m_dwWindowSize = dwWindowSize;
    m_dwViewLength = m_nFileSize < dwWindowSize ? static_cast<DWORD>(m_nFileSize) : dwWindowSize;
    m_strMappingName = MakeMappingName(strPath);

    if (!CreateView(m_hFile, pSecurity, m_nFileSize, nStart)) return FALSE;
    guard.Keep();
    return TRUE;
}

BOOL CMemMapFile2::CreateView(HANDLE hFile, LPSECURITY_ATTRIBUTES pSecurity, LONGLONG nSize,
                              LONGLONG nStart) {
    ::SetLastError(NO_ERROR);
    m_hMapping = ::CreateFileMappingA(hFile, pSecurity, PAGE_READONLY, 0, 0, m_strMappingName);
    // A mapping of that name made before may be of another file whose path gives the same name,
    // or of this one at an older size, and nothing tells which: this opening maps its own.
    if (m_hMapping != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(m_hMapping);
        m_strMappingName.Empty();
        m_hMapping = ::CreateFileMappingA(hFile, pSecurity, PAGE_READONLY, 0, 0, nullptr);
    }
    if (m_hMapping == nullptr) {
        CloseMapping();
        return FALSE;
    }
    if (nStart < 0) return FALSE;
    if (nStart > 0) {
        nStart = AlignDown(nStart, m_dwGranularity);
        if (nStart >= nSize) return FALSE;
        if (nStart + m_dwViewLength > nSize) m_dwViewLength = static_cast<DWORD>(nSize - nStart);
    } else if (m_dwViewLength > nSize) {
        m_dwViewLength = static_cast<DWORD>(nSize);
    }
    m_nViewStart = nStart;
    m_pView = MapWatched(nStart, m_dwViewLength);
    return m_pView != nullptr;
}

const BYTE* CMemMapFile2::AcquireView() {
    if (m_pView != nullptr) m_bAcquired = TRUE;
    return m_pView;
}

BOOL CMemMapFile2::ReleaseView() {
    if (!m_bAcquired) return FALSE;
    m_bAcquired = FALSE;
    return TRUE;
}

const BYTE* CMemMapFile2::SlideView(LONGLONG nStart, DWORD dwLength) {
    UnmapView();
    // Nothing to map from, an offset no file has, or a file whose reads fail.
    if (m_hMapping == nullptr || nStart < 0 || m_nViewLost) {
        m_nViewStart = 0;
        return nullptr;
    }

    if (nStart > m_nFileSize) {
        nStart = m_nFileSize - static_cast<LONGLONG>(dwLength >> 1);
        if (nStart < 0) nStart = 0;
    }
    nStart = AlignDown(nStart, m_dwGranularity);

    if (nStart + dwLength > m_nFileSize) {
        dwLength = static_cast<DWORD>(m_nFileSize - nStart);
        // A short tail alone would show only a few lines; take the unit before it too.
        if (dwLength < m_dwGranularity && m_nFileSize > static_cast<LONGLONG>(dwLength) + m_dwGranularity &&
            nStart > static_cast<LONGLONG>(m_dwGranularity)) {
            nStart -= m_dwGranularity;
            dwLength += m_dwGranularity;
        }
    }
    if (dwLength == 0) {
        m_nViewStart = 0;
        return nullptr;
    }

    BYTE* pView = MapWatched(nStart, dwLength);
    if (pView == nullptr) {
        m_nViewStart = 0;
        return nullptr;
    }
    m_pView = pView;
    m_nViewStart = nStart;
    m_dwViewLength = dwLength;
    return m_pView;
}

void CMemMapFile2::CloseMapping() {
    ReleaseView();
    UnmapView();
    if (m_hMapping != nullptr) {
        ::CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
    if (m_hFile != INVALID_HANDLE_VALUE && m_hFile != nullptr) ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_strMappingName.Empty();
    m_dwViewLength = 0;
    m_nViewLost = 0;
}

BYTE* CMemMapFile2::MapWatched(LONGLONG nStart, DWORD dwLength) {
    BYTE* pView = MapAt(m_hMapping, nStart, dwLength);
    if (pView) ViewFaultGuard::Watch(pView, dwLength, &m_nViewLost);
    return pView;
}

void CMemMapFile2::UnmapView() {
    if (m_pView == nullptr) return;
    ViewFaultGuard::Unmap(m_pView);
    m_pView = nullptr;
}

CString CMemMapFile2::MakeMappingName(const CString& strPath) {
    // Object names may not contain a backslash; upper case makes one name per file
    // however its path is spelt.
    CString strName(strPath);
    strName.Replace('\\', '_');
    strName.MakeUpper();
    return strName;
}
