#include "fileaccess/CFileWindow.h"

namespace {

DWORD FourGranules() {
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    return 4 * si.dwAllocationGranularity;
}

}  // namespace

CFileWindow::CFileWindow()
    : m_dwWindowSize(FourGranules()),
      m_pView(nullptr),
      m_dwViewLength(0),
      m_nViewStart(0),
      m_nFileSize(0) {}

CFileWindow::~CFileWindow() {
    Close();
    m_strPath.Empty();
}

BOOL CFileWindow::Open(LPCSTR pszPath) {
    if (m_mmf.IsAcquired()) {
        m_mmf.ReleaseView();
        m_mmf.CloseMapping();
    }
    if (!m_mmf.OpenMapping(CString(pszPath), FILE_SHARE_READ | FILE_SHARE_WRITE, 0, m_dwWindowSize,
                           nullptr)) {
        m_pView = nullptr;
        m_dwViewLength = 0;
        m_nViewStart = 0;
        m_nFileSize = 0;
        return FALSE;
    }
    m_strPath = pszPath;
    m_pView = m_mmf.AcquireView();
    m_dwViewLength = m_mmf.ViewLength();
    m_nFileSize = m_mmf.FileSize();
    m_nViewStart = m_mmf.ViewStart();
    return TRUE;
}

void CFileWindow::Close() {
    if (!m_mmf.IsAcquired()) return;
    m_mmf.ReleaseView();
    m_mmf.CloseMapping();
    m_pView = nullptr;
    m_nViewStart = 0;
    m_nFileSize = 0;
    m_dwViewLength = 0;
}

const BYTE* CFileWindow::SlideTo(LONGLONG nStart) {
    if (!m_mmf.IsAcquired()) return nullptr;
    m_pView = m_mmf.SlideView(nStart, m_dwWindowSize);
    if (m_pView != nullptr) {
        m_nViewStart = m_mmf.ViewStart();
        m_dwViewLength = m_mmf.ViewLength();
    } else {
        // The old view is unmapped: a length left behind would describe memory that is gone.
        // The start stays, so a retry can ask for the same place.
        m_dwViewLength = 0;
    }
    return m_pView;
}
