#include "viewer/modes/CAsciiMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CDC.h"
#include "viewer/modes/CMeasureDC.h"
#include "viewer/modes/TabbedExtents.h"

void CAsciiMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = BeginDraw(*pDC, nFirstColumn);
    for (UINT i = m_nTopLine, nEnd = DrawEndRow(); i < nEnd; ++i) {
        const LINEINFO& row = m_lines[i];
        if (!row.pStart || row.nLength < nColumn) continue;
        const UINT nVisible = row.nLength - nColumn;
        const int n = static_cast<int>(nVisible < kMaxLineBytes ? nVisible : kMaxLineBytes);
        const BYTE* pFirst = row.pStart + nColumn;
        const char* psz = reinterpret_cast<const char*>(pFirst);
        if (!DrawSelectedPieces(*pDC, RowTop(i), pFirst, pFirst + n, n, 1, psz, TabbedExtents::OutputPiece))
            TabbedExtents::OutputRow(*pDC, m_nLeftMargin, RowTop(i), psz, n, static_cast<int>(nColumn));
    }
}

const BYTE* CAsciiMode::HitTest(UINT nLine, int x) {
    const LINEINFO* pRow = HitRow(nLine);
    if (!pRow) return nullptr;
    CMeasureDC dc(m_pCtrl, Font());
    if (!dc.GetSafeHdc()) return nullptr;
    TabbedExtents widths;
    const UINT nCount = pRow->nLength < kMaxLineBytes ? pRow->nLength : kMaxLineBytes;
    widths.Measure(dc, reinterpret_cast<const char*>(pRow->pStart), static_cast<int>(nCount), 0, true);
    return pRow->pStart + widths.FirstEndingPast(static_cast<LONGLONG>(x) + m_nHitMargin - m_nLeftMargin);
}

CString CAsciiMode::GetName() { return CString("ASCII"); }

short CAsciiMode::GetUnitSize() { return 1; }
