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
    CMeasureDC dc(m_pCtrl, Font());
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
