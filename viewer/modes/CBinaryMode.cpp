#include "viewer/modes/CBinaryMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CClientDC.h"
#include "framework/CFont.h"
#include "framework/ScopedSelection.h"
#include "viewer/modes/RowPieces.h"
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
    const UINT nColumn = nFirstColumn > 0 ? static_cast<UINT>(nFirstColumn) : 0;
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(m_crBack);
    pDC->SetTextColor(m_crText);
    for (UINT i = m_nTopLine; i - m_nTopLine < m_nVisibleLines && i <= m_nLastLine && i < MAX_LINES; ++i) {
        const LINEINFO& row = m_lines[i];
        if (!row.pStart || row.nLength == 0 || row.nLength < nColumn) continue;
        const int y = static_cast<int>((i - m_nTopLine) * m_nLineHeight);
        const UINT nVisible = row.nLength - nColumn;
        const int n = static_cast<int>(nVisible < kMaxDrawnBytes ? nVisible : kMaxDrawnBytes);
        const BYTE* pFirst = row.pStart + nColumn;
        const BYTE* pEnd = pFirst + n;
        const char* psz = reinterpret_cast<const char*>(pFirst);
        if (!HasSelection() || !IntersectsSelection(pFirst, pEnd)) {
            pDC->TextOut(m_nLeftMargin, y, psz, n);
            continue;
        }
        RowPieces pieces;
        if (!pieces.Split(DataToPos(pFirst), DataToPos(pEnd), n, 1, m_nSelStart, m_nSelEnd)) continue;
        pieces.Draw(*pDC, m_nLeftMargin, y, psz, PlainPiece, m_crText, m_crBack, m_crSelText, m_crSelBack);
    }
}

const BYTE* CBinaryMode::HitTest(UINT nLine, int x) {
    if (nLine >= MAX_LINES || !m_pCtrl) return nullptr;
    const LINEINFO& row = m_lines[nLine];
    if (!row.pStart) return nullptr;
    CClientDC dc(m_pCtrl);
    if (!dc.GetSafeHdc()) return nullptr;
    // No font (or one without a handle) measures in the DC's own font.
    ScopedSelection font(dc, m_pFont ? m_pFont->GetSafeHandle() : nullptr);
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
