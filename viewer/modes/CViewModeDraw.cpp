#include "viewer/modes/CViewMode.h"

#include "framework/CDC.h"
#include "viewer/modes/CMeasureDC.h"
#include "viewer/modes/RowPieces.h"
#include "viewer/modes/TabbedExtents.h"
#include "viewer/modes/ViewSettings.h"

UINT CViewMode::BeginDraw(CDC& dc, int nFirstColumn) const {
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(m_pSettings->Back());
    dc.SetTextColor(m_pSettings->Text());
    return nFirstColumn > 0 ? static_cast<UINT>(nFirstColumn) : 0;
}

UINT CViewMode::DrawEndRow() const {
    ULONGLONG nEnd = static_cast<ULONGLONG>(m_nTopLine) + m_nVisibleLines;
    if (nEnd > static_cast<ULONGLONG>(m_nLastLine) + 1) nEnd = static_cast<ULONGLONG>(m_nLastLine) + 1;
    if (nEnd > MAX_LINES) nEnd = MAX_LINES;
    return static_cast<UINT>(nEnd);
}

int CViewMode::RowTop(UINT nRow) const { return static_cast<int>((nRow - m_nTopLine) * LineHeight()); }

BOOL CViewMode::DrawSelectedPieces(CDC& dc, int y, const BYTE* pFirst, const BYTE* pEnd,
                                   int nCount, int nUnit, const char* psz,
                                   int (*pfnPiece)(CDC&, int, int, const char*, int)) const {
    if (!HasSelection() || !IntersectsSelection(pFirst, pEnd)) return FALSE;
    RowPieces pieces;
    if (pieces.Split(DataToPos(pFirst), DataToPos(pEnd), nCount, nUnit, m_nSelStart, m_nSelEnd))
        pieces.Draw(dc, m_nLeftMargin, y, psz, pfnPiece, m_pSettings->Text(), m_pSettings->Back(),
                    m_pSettings->SelText(), m_pSettings->SelBack());
    return TRUE;
}

BOOL CViewMode::DrawSelectedUnits(CDC& dc, int y, const BYTE* pFirst, const BYTE* pEnd, const WCHAR* psz,
                                  const WORD* pCharStart, int nCount) const {
    if (!HasSelection() || !IntersectsSelection(pFirst, pEnd)) return FALSE;
    RowPieces pieces;
    if (pieces.SplitChars(DataToPos(pFirst), pCharStart, nCount, static_cast<UINT>(pEnd - pFirst), m_nSelStart,
                          m_nSelEnd))
        pieces.Draw(dc, m_nLeftMargin, y, psz, TabbedExtents::OutputPieceW, m_pSettings->Text(),
                    m_pSettings->Back(), m_pSettings->SelText(), m_pSettings->SelBack());
    return TRUE;
}

void CViewMode::DrawUnits(CDC& dc, UINT nRow, const BYTE* pFirst, const BYTE* pEnd, const WCHAR* psz,
                          const WORD* pCharStart, int nCount) const {
    if (!DrawSelectedUnits(dc, RowTop(nRow), pFirst, pEnd, psz, pCharStart, nCount))
        TabbedExtents::OutputRow(dc, m_nLeftMargin, RowTop(nRow), psz, nCount, 0);
}

const BYTE* CViewMode::HitUnits(const BYTE* pStart, const BYTE* pEnd, const WCHAR* psz, const WORD* pCharStart,
                                int nCount, int x) const {
    CMeasureDC dc(m_pCtrl, Font());
    if (!dc.GetSafeHdc()) return nullptr;
    TabbedExtents widths;
    widths.Measure(dc, psz, nCount, 0, true);
    int i = widths.FirstEndingPast(static_cast<LONGLONG>(x) + m_nHitMargin - m_nLeftMargin);
    if (i >= widths.Count()) return pEnd;
    while (i > 0 && pCharStart[i - 1] == pCharStart[i]) --i;
    return pStart + pCharStart[i];
}

const LINEINFO* CViewMode::HitRow(UINT nLine) {
    if (nLine >= MAX_LINES || !m_pCtrl || !m_lines[nLine].pStart) return nullptr;
    // Draw leaves out the columns scrolled off to the left; a point lands on what is drawn.
    const LINEINFO& row = m_lines[nLine];
    const ULONGLONG nSkip = static_cast<ULONGLONG>(m_nHitColumn) * static_cast<ULONGLONG>(GetUnitSize());
    const UINT n = nSkip < row.nLength ? static_cast<UINT>(nSkip) : row.nLength;
    m_hitRow = row;
    m_hitRow.pStart += n;
    m_hitRow.nLength -= n;
    return &m_hitRow;
}
