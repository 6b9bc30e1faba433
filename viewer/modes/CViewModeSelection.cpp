// The mouse selection, held as positions so that it survives scrolling and slides.

#include "fileaccess/CFileWindow.h"
#include "framework/CWnd.h"
#include "viewer/modes/CViewMode.h"

const BYTE* CViewMode::PointToData(CPoint& pt) {
    if (!m_pCtrl) return nullptr;
    if (pt.y < 0) pt.y = 0;
    if (LineHeight() == 0) return nullptr;
    SCROLLINFO si = {};
    m_nHitColumn = m_pCtrl->GetScrollInfo(SB_HORZ, &si, SIF_POS) && si.nPos > 0 ? static_cast<UINT>(si.nPos) : 0;
    const ULONGLONG nRow = static_cast<UINT>(pt.y) / LineHeight() + static_cast<ULONGLONG>(m_nTopLine);
    if (nRow >= MAX_LINES) return nullptr;  // beyond the table: an empty row
    return HitTest(static_cast<UINT>(nRow), pt.x);
}

void CViewMode::BeginSelection(CPoint& pt) {
    const BYTE* p = PointToData(pt);
    if (!p) return;
    m_nSelStart = m_nSelEnd = DataToPos(p);
}

// The press point stays the end of the selection while the mouse is before it.
void CViewMode::ExtendSelection(CPoint& pt) {
    const BYTE* p = PointToData(pt);
    if (!p) return;
    const LONGLONG n = DataToPos(p);
    if (n > m_nSelStart) {
        m_nSelEnd = n;
    } else if (n < m_nSelStart) {
        if (m_nSelEnd == 0) m_nSelEnd = m_nSelStart;
        m_nSelStart = n;
    }
    if (m_nSelEnd == m_nSelStart) m_nSelEnd = 0;
}

void CViewMode::EndSelection(CPoint& pt) {
    const BYTE* p = PointToData(pt);
    if (!p) return;
    if ((DataToPos(p) == m_nSelStart && m_nSelStart == m_nSelEnd) || m_nSelEnd == 0)
        m_nSelStart = m_nSelEnd = 0;
}

BOOL CViewMode::HasSelection() const { return m_nSelEnd != 0 && m_nSelStart >= 0; }

BOOL CViewMode::IntersectsSelection(const BYTE* pFirst, const BYTE* pEnd) const {
    return m_nSelEnd > DataToPos(pFirst) && m_nSelStart <= DataToPos(pEnd);
}

BOOL CViewMode::SetSelection(LONGLONG nStart, LONGLONG nEnd) {
    const LONGLONG nFileSize = m_pFile ? m_pFile->FileSize() : 0;
    if (nStart < 0 || nStart >= nFileSize) {
        m_nSelStart = m_nSelEnd = 0;
        return FALSE;
    }
    m_nSelStart = nStart + 1;
    if (nEnd == -1) {
        m_nSelEnd = nFileSize + 1;
        return TRUE;
    }
    if (nEnd > nFileSize) {
        m_nSelStart = m_nSelEnd = 0;
        return FALSE;
    }
    m_nSelEnd = nEnd + 1;
    return TRUE;
}
