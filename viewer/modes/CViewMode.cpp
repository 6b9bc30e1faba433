#include "viewer/modes/CViewMode.h"

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/SelectionHeap.h"

namespace {

inline UINT_PTR Addr(const BYTE* p) { return reinterpret_cast<UINT_PTR>(p); }

}  // namespace

CViewMode::CViewMode(CWnd* pCtrl, CFileWindow* pFile)
    : m_pFont(nullptr),
      m_crText(0x000000),
      m_crBack(0xC0C0C0),
      m_crSelText(0xFFFFFF),
      m_crSelBack(0x000000),
      m_pCtrl(pCtrl),
      m_pFile(pFile),
      m_nVisibleLines(0),
      m_lines(),
      m_nLastLine(0),
      m_nFirstLine(0),
      m_nTopLine(0),
      m_nScrollRange(100),
      m_nLineHeight(0),
      m_nSelStart(0),
      m_nSelEnd(0),
      m_pSelText(nullptr),
      m_nLeftMargin(5),
      m_nHitMargin(5),
      m_nHitColumn(0),
      m_hitRow() {}

// The selection export allocates it from the selection heap.
CViewMode::~CViewMode() { SelectionHeap::Free(m_pSelText); }

const LINEINFO& CViewMode::Row(LONGLONG i) const {
    static const LINEINFO kEmptyRow = {};
    return (i >= 0 && i < static_cast<LONGLONG>(MAX_LINES)) ? m_lines[i] : kEmptyRow;
}

// Without a view (no file, or a failed slide) no address has a position and no position an
// address: the stale start and length copies must not turn NULL into a wild pointer.
LONGLONG CViewMode::DataToPos(const BYTE* p) const {
    if (!m_pFile || !m_pFile->m_pView || !p) return -1;
    const UINT_PTR base = Addr(m_pFile->m_pView);
    if (Addr(p) < base || Addr(p) - base > m_pFile->m_dwViewLength) return -1;
    return m_pFile->m_nViewStart + static_cast<LONGLONG>(Addr(p) - base) + 1;
}

const BYTE* CViewMode::PosToData(LONGLONG n) const {
    if (!m_pFile || !m_pFile->m_pView) return nullptr;
    const LONGLONG nOffset = n - m_pFile->m_nViewStart - 1;
    if (nOffset < 0 || nOffset > static_cast<LONGLONG>(m_pFile->m_dwViewLength)) return nullptr;
    return m_pFile->m_pView + nOffset;
}

const BYTE* CViewMode::DataStart() const {
    if (!m_pFile || !m_pFile->m_pView) return nullptr;
    return m_pFile->m_nViewStart == 0 ? m_pFile->m_pView + m_pFile->m_wBomSize : m_pFile->m_pView;
}

const BYTE* CViewMode::ViewEnd() const {
    if (!m_pFile || !m_pFile->m_pView) return nullptr;
    return m_pFile->m_pView + m_pFile->m_dwViewLength;
}

BOOL CViewMode::ViewBeginsFile() const { return m_pFile && m_pFile->m_nViewStart == 0; }

BOOL CViewMode::ViewEndsFile() const {
    return m_pFile && m_pFile->m_nViewStart + m_pFile->m_dwViewLength == m_pFile->m_nFileSize;
}

BOOL CViewMode::IsFileOpen() const { return m_pFile && m_pFile->m_mmf.m_bAcquired; }

// ---- colours ----

void CViewMode::SetColors(COLORREF crText, COLORREF crBack, COLORREF crSelText,
                          COLORREF crSelBack) {
    if (crText != 0xFFFFFFFF) m_crText = crText;
    if (crBack != 0xFFFFFFFF) m_crBack = crBack;
    if (crSelText != 0xFFFFFFFF) m_crSelText = crSelText;
    if (crSelBack != 0xFFFFFFFF) m_crSelBack = crSelBack;
}

COLORREF CViewMode::GetColor(UINT nIndex) const {
    switch (nIndex) {
    case 1: return m_crText;
    case 2: return m_crBack;
    case 3: return m_crSelText;
    case 4: return m_crSelBack;
    default: return 0xFFFFFFFF;
    }
}
