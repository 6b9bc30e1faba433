// The vertical scroll bar of the control's window: its range and its box. The horizontal one
// is the control's, from the widest row the mode has loaded.

#include "fileaccess/CFileWindow.h"
#include "framework/CWnd.h"
#include "viewer/modes/CViewMode.h"
#include "viewer/modes/ScrollMapping.h"

namespace {

// Redrawing a bar costs far more than a paint of the text: a range already set stays.
void SetBarRange(CWnd& wnd, int nBar, int nMax) {
    SCROLLINFO si = {};
    if (wnd.GetScrollInfo(nBar, &si, SIF_RANGE) && si.nMin == 0 && si.nMax == nMax) return;
    wnd.SetScrollRange(nBar, 0, nMax, TRUE);
}

}  // namespace

BOOL CViewMode::SetScrollRanges() {
    if (!m_pCtrl) return FALSE;

    const LONGLONG nFileSize = m_pFile ? m_pFile->FileSize() : 0;
    UINT nRange = ScrollMapping::RangeForSize(nFileSize);
    if (m_nLastLine - m_nFirstLine <= m_nVisibleLines && (Row(m_nLastLine).wFlags & LF_LASTLINE) &&
        (Row(m_nTopLine).wFlags & LF_FIRSTLINE))
        nRange = 0;  // the whole file is on screen: no vertical bar

    m_nScrollRange = nRange;
    SetBarRange(*m_pCtrl, SB_VERT, static_cast<int>(nRange));
    return TRUE;
}

// In the first half of the file the box follows the top line, in the second half the end of
// the bottom line, so that both ends of the range are reachable.
BOOL CViewMode::UpdateScrollPos() {
    if (!m_pCtrl || m_nFirstLine == m_nLastLine) return FALSE;

    const LONGLONG nLastVisible = static_cast<LONGLONG>(m_nTopLine) + m_nVisibleLines - 1;
    const LONGLONG nBottom = nLastVisible < m_nLastLine ? nLastVisible : m_nLastLine;
    UINT nPos;
    if (Row(m_nTopLine).wFlags & LF_FIRSTLINE) {
        nPos = 0;
    } else if (nLastVisible >= m_nLastLine && (Row(m_nLastLine).wFlags & LF_LASTLINE)) {
        nPos = m_nScrollRange;
    } else {
        const LONGLONG nFileSize = m_pFile ? m_pFile->FileSize() : 0;
        const LINEINFO& bottom = Row(nBottom);
        const LONGLONG nBottomPos = DataToPos(bottom.pStart);
        // A row that is not in the view (-1) counts as the first position.
        const LONGLONG nP = nBottomPos >= nFileSize / 2 ? nBottomPos + bottom.nLength
                                                        : DataToPos(Row(m_nTopLine).pStart);
        nPos = ScrollMapping::BoxForPosition(nP, nFileSize, m_nScrollRange);
    }

    SCROLLINFO si = {};
    // Redrawing a bar costs far more than a paint of the text; a box already in place stays.
    if (m_pCtrl->GetScrollInfo(SB_VERT, &si, SIF_POS) && si.nPos == static_cast<int>(nPos)) return TRUE;
    si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = static_cast<int>(nPos);
    m_pCtrl->SetScrollInfo(SB_VERT, &si, TRUE);
    return TRUE;
}
