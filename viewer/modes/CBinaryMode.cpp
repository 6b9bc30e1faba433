#include "viewer/modes/CBinaryMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CDC.h"
#include "viewer/modes/CMeasureDC.h"
#include "viewer/modes/TabbedExtents.h"

namespace {

constexpr UINT kMaxDrawnBytes = TabbedExtents::kMaxChars;

// Every byte is a glyph of the font: no tab expansion, and the 32-bit extent is exact.
int PlainPiece(CDC& dc, int x, int y, const char* psz, int nCount) {
    dc.TextOut(x, y, psz, nCount);
    return dc.GetTextExtent(psz, nCount).cx;
}

}  // namespace

// The control sets the line length after creation; 80 keeps a fresh object usable.
CBinaryMode::CBinaryMode(CWnd* pCtrl, CFileWindow* pFile) : CAsciiMode(pCtrl, pFile), m_nBytesPerLine(80) {}

void CBinaryMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = BeginDraw(*pDC, nFirstColumn);
    for (UINT i = m_nTopLine, nEnd = DrawEndRow(); i < nEnd; ++i) {
        const LINEINFO& row = m_lines[i];
        if (!row.pStart || row.nLength == 0 || row.nLength < nColumn) continue;
        const UINT nVisible = row.nLength - nColumn;
        const int n = static_cast<int>(nVisible < kMaxDrawnBytes ? nVisible : kMaxDrawnBytes);
        const BYTE* pFirst = row.pStart + nColumn;
        const char* psz = reinterpret_cast<const char*>(pFirst);
        if (!DrawSelectedPieces(*pDC, RowTop(i), pFirst, pFirst + n, n, 1, psz, PlainPiece))
            pDC->TextOut(m_nLeftMargin, RowTop(i), psz, n);
    }
}

const BYTE* CBinaryMode::HitTest(UINT nLine, int x) {
    const LINEINFO* pRow = HitRow(nLine);
    if (!pRow) return nullptr;
    const LINEINFO& row = *pRow;
    CMeasureDC dc(m_pCtrl, m_pFont);
    if (!dc.GetSafeHdc()) return nullptr;
    const LONGLONG nPlace = static_cast<LONGLONG>(x) + m_nHitMargin - m_nLeftMargin;
    // Every byte of the row counts; a row longer than the table is measured in parts, each
    // going on from where the one before it ended.
    TabbedExtents widths;
    int nStart = 0;
    for (UINT nDone = 0; nDone < row.nLength;) {
        const UINT nLeft = row.nLength - nDone;
        const int n = static_cast<int>(nLeft < kMaxDrawnBytes ? nLeft : kMaxDrawnBytes);
        widths.Measure(dc, reinterpret_cast<const char*>(row.pStart + nDone), n, nStart, false);
        const int nHit = widths.FirstEndingPast(nPlace);
        if (nHit < n) return row.pStart + nDone + nHit;
        nStart = widths.End(n);
        nDone += static_cast<UINT>(n);
    }
    return row.pStart + row.nLength;
}

CString CBinaryMode::GetName() { return CString("Binary"); }

// Lines begin at file offsets that are multiples of the line length counted from the file's
// data start, whichever way they are found; offsets pass 4 GiB.
LONGLONG CBinaryMode::GridLineStart(LONGLONG nOffset) const {
    const LONGLONG nBase = m_pFile->m_wBomSize;
    if (nOffset < nBase) return nOffset;
    return nOffset - (nOffset - nBase) % m_nBytesPerLine;
}

// A line that begins off the grid (at the data start of a view) ends at the grid.
const BYTE* CBinaryMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || pStart >= pEnd) return nullptr;
    if (m_nBytesPerLine <= 0 || pStart < m_pFile->m_pView) return LINE_BEYOND_VIEW;

    const LONGLONG nOffset = m_pFile->m_nViewStart + (pStart - m_pFile->m_pView);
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
    const BYTE* pView = m_pFile->m_pView;
    if (pEnd <= pView || pEnd > pViewEnd) return LINE_BEYOND_VIEW;

    const LONGLONG nViewStart = m_pFile->m_nViewStart;
    const LONGLONG nLast = nViewStart + (pEnd - 1 - pView);
    if (nLast < m_pFile->m_wBomSize) return LINE_BEYOND_VIEW;  // the signature holds no line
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
    const BYTE* pView = m_pFile->m_pView;
    const LONGLONG nViewStart = m_pFile->m_nViewStart;
    const LONGLONG nLineStart = GridLineStart(nViewStart + (p - pView));
    const LONGLONG nDataStart = nViewStart + (pData - pView);
    return nLineStart < nDataStart ? pData : pView + (nLineStart - nViewStart);
}
