// Construction and the line searches of raw bytes: no drawing, so that they also build and fuzz natively.

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CBinaryMode.h"

// The control sets the line length after creation; 80 keeps a fresh object usable.
CBinaryMode::CBinaryMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature, const ViewSettings* pSettings)
    : CAsciiMode(pCtrl, pFile, wSignature, pSettings), m_nBytesPerLine(80) {}

// Lines begin at file offsets that are multiples of the line length counted from the file's
// data start, whichever way they are found; offsets pass 4 GiB.
LONGLONG CBinaryMode::GridLineStart(LONGLONG nOffset) const {
    const LONGLONG nBase = SignatureSize();
    if (nOffset < nBase) return nOffset;
    return nOffset - (nOffset - nBase) % m_nBytesPerLine;
}

// A line that begins off the grid (at the data start of a view) ends at the grid.
const BYTE* CBinaryMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || pStart >= pEnd) return nullptr;
    if (m_nBytesPerLine <= 0 || pStart < m_pFile->View()) return LINE_BEYOND_VIEW;

    const LONGLONG nOffset = m_pFile->ViewStart() + (pStart - m_pFile->View());
    const UINT nWidth = static_cast<UINT>(GridLineStart(nOffset) + m_nBytesPerLine - nOffset);
    if (static_cast<UINT>(pEnd - pStart) >= nWidth) {
        *pnLength = nWidth;
        return pStart + nWidth;
    }
    if (!ViewEndsFile()) return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(pEnd - pStart);
    return pEnd;
}

// The line ends at pEnd even when pEnd is off the grid, so that it shares no byte with the row
// that begins there.
const BYTE* CBinaryMode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    const BYTE* pViewEnd = ViewEnd();
    if (pViewEnd == nullptr || m_nBytesPerLine <= 0) return LINE_BEYOND_VIEW;
    const BYTE* pView = m_pFile->View();
    if (pEnd <= pView || pEnd > pViewEnd) return LINE_BEYOND_VIEW;

    const LONGLONG nViewStart = m_pFile->ViewStart();
    const LONGLONG nLast = nViewStart + (pEnd - 1 - pView);
    if (nLast < SignatureSize()) return LINE_BEYOND_VIEW;  // the signature holds no line
    const LONGLONG nLineStart = GridLineStart(nLast);
    if (nLineStart < nViewStart) return LINE_BEYOND_VIEW;
    const BYTE* s = pView + (nLineStart - nViewStart);
    if (s <= pView && !ViewBeginsFile()) return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(pEnd - s);
    return s;
}

// The grid line that holds p, or the data start when that line begins before the view.
const BYTE* CBinaryMode::FindLineStart(const BYTE* p) {
    const BYTE* pData = DataStart();
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || m_nBytesPerLine <= 0 || p < pData || p > pEnd) return p;
    const BYTE* pView = m_pFile->View();
    const LONGLONG nViewStart = m_pFile->ViewStart();
    const LONGLONG nLineStart = GridLineStart(nViewStart + (p - pView));
    const LONGLONG nDataStart = nViewStart + (pData - pView);
    return nLineStart < nDataStart ? pData : pView + (nLineStart - nViewStart);
}
