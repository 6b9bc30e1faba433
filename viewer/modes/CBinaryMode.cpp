#include "viewer/modes/CBinaryMode.h"

#include "fileaccess/CFileWindow.h"

// The control sets the line length after creation; 80 keeps a fresh object usable.
CBinaryMode::CBinaryMode(CWnd* pCtrl, CFileWindow* pFile) : CAsciiMode(pCtrl, pFile), m_nBytesPerLine(80) {}

// Drawing comes with the viewer control.
void CBinaryMode::Draw(CDC* pDC, int nFirstColumn) {}

// Hit testing measures text on the control's device context; it comes with the control.
const BYTE* CBinaryMode::HitTest(UINT nLine, int x) { return nullptr; }

CString CBinaryMode::GetName() { return CString("Binary"); }

const BYTE* CBinaryMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || pStart >= pEnd) return nullptr;
    if (m_nBytesPerLine <= 0 || pStart < m_pFile->m_pView) return LINE_BEYOND_VIEW;

    const UINT nWidth = static_cast<UINT>(m_nBytesPerLine);
    if (static_cast<UINT>(pEnd - pStart) >= nWidth) {
        *pnLength = nWidth;
        return pStart + nWidth;
    }
    if (!ViewEndsFile()) return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(pEnd - pStart);
    return pEnd;
}

const BYTE* CBinaryMode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    const BYTE* pViewEnd = ViewEnd();
    if (pViewEnd == nullptr || m_nBytesPerLine <= 0) return LINE_BEYOND_VIEW;
    const BYTE* pView = m_pFile->m_pView;
    if (pEnd <= pView || pEnd > pViewEnd) return LINE_BEYOND_VIEW;

    // Line starts are multiples of the width in file offsets, which pass 4 GiB.
    const LONGLONG nWidth = m_nBytesPerLine;
    const LONGLONG nViewStart = m_pFile->m_nViewStart;
    const LONGLONG nLast = nViewStart + (pEnd - 1 - pView);
    const LONGLONG nLineStart = nLast - nLast % nWidth;
    if (nLineStart < nViewStart) return LINE_BEYOND_VIEW;
    const BYTE* s = pView + (nLineStart - nViewStart);
    if (s <= pView && !ViewBeginsFile()) return LINE_BEYOND_VIEW;
    const LONGLONG nRest = pViewEnd - s;
    *pnLength = static_cast<UINT>(nRest < nWidth ? nRest : nWidth);
    return s;
}

// Counts from the data start of the current view, not from the start of the file.
const BYTE* CBinaryMode::FindLineStart(const BYTE* p) {
    const BYTE* pData = DataStart();
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || m_nBytesPerLine <= 0 || p < pData || p > pEnd) return p;
    const UINT nWidth = static_cast<UINT>(m_nBytesPerLine);
    return pData + static_cast<UINT>(p - pData) / nWidth * nWidth;
}
