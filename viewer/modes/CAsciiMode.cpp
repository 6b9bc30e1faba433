#include "viewer/modes/CAsciiMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CClientDC.h"
#include "framework/CFont.h"
#include "framework/ScopedSelection.h"
#include "viewer/modes/RowPieces.h"
#include "viewer/modes/TabbedExtents.h"

namespace {

// Caps the work of one search, however long the real line is.
constexpr UINT kMaxLineBytes = 2048;

inline bool IsTerminator(BYTE b) { return b == '\r' || b == '\n'; }

}  // namespace

CAsciiMode::CAsciiMode(CWnd* pCtrl, CFileWindow* pFile) : CViewMode(pCtrl, pFile) {}

void CAsciiMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = nFirstColumn > 0 ? static_cast<UINT>(nFirstColumn) : 0;
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(m_crBack);
    pDC->SetTextColor(m_crText);
    for (UINT i = m_nTopLine; i - m_nTopLine < m_nVisibleLines && i <= m_nLastLine && i < MAX_LINES; ++i) {
        const LINEINFO& row = m_lines[i];
        if (!row.pStart || row.nLength < nColumn) continue;
        const int y = static_cast<int>((i - m_nTopLine) * m_nLineHeight);
        const UINT nVisible = row.nLength - nColumn;
        const int n = static_cast<int>(nVisible < kMaxLineBytes ? nVisible : kMaxLineBytes);
        const BYTE* pFirst = row.pStart + nColumn;
        const BYTE* pEnd = pFirst + n;
        const char* psz = reinterpret_cast<const char*>(pFirst);
        if (!HasSelection() || !IntersectsSelection(pFirst, pEnd)) {
            pDC->TabbedTextOut(m_nLeftMargin, y, psz, n, 0, nullptr, static_cast<int>(nColumn));
            continue;
        }
        RowPieces pieces;
        if (!pieces.Split(DataToPos(pFirst), DataToPos(pEnd), n, 1, m_nSelStart, m_nSelEnd)) continue;
        pieces.Draw(*pDC, m_nLeftMargin, y, psz, TabbedExtents::OutputPiece, m_crText, m_crBack, m_crSelText, m_crSelBack);
    }
}

const BYTE* CAsciiMode::HitTest(UINT nLine, int x) {
    if (nLine >= MAX_LINES || !m_pCtrl) return nullptr;
    const LINEINFO& row = m_lines[nLine];
    if (!row.pStart) return nullptr;
    CClientDC dc(m_pCtrl);
    if (!dc.GetSafeHdc()) return nullptr;
    // No font (or one without a handle) measures in the DC's own font.
    ScopedSelection font(dc, m_pFont ? m_pFont->GetSafeHandle() : nullptr);
    TabbedExtents widths;
    const UINT nCount = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
    widths.Measure(dc, reinterpret_cast<const char*>(row.pStart), static_cast<int>(nCount), 0, true);
    return row.pStart + widths.FirstEndingPast(static_cast<LONGLONG>(x) + m_nHitMargin - m_nLeftMargin);
}

CString CAsciiMode::GetName() { return CString("ASCII"); }

short CAsciiMode::GetUnitSize() { return 1; }

const BYTE* CAsciiMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || pStart >= pEnd) return nullptr;
    if (pStart < m_pFile->m_pView) return LINE_BEYOND_VIEW;

    const BYTE* p = pStart;
    while (p < pEnd && static_cast<UINT>(p - pStart) < kMaxLineBytes && !IsTerminator(*p)) ++p;
    if (p == pEnd) {
        if (!ViewEndsFile()) return LINE_BEYOND_VIEW;
        *pnLength = static_cast<UINT>(p - pStart);
        return pEnd;
    }
    *pnLength = static_cast<UINT>(p - pStart);
    if (*p == '\r') return p + 1 < pEnd && p[1] == '\n' ? p + 2 : p + 1;
    if (*p == '\n') return p + 1;
    return p;  // cut at the limit: p is the first byte of the next piece
}

const BYTE* CAsciiMode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    const BYTE* pData = DataStart();
    const BYTE* pViewEnd = ViewEnd();
    if (pViewEnd == nullptr || pEnd < pData || pEnd > pViewEnd) return LINE_BEYOND_VIEW;

    const BYTE* q = pEnd;
    if (q > pData && q[-1] == '\n') {
        --q;
        if (q > pData && q[-1] == '\r') --q;
    } else if (q > pData && q[-1] == '\r') {
        --q;
    }
    const BYTE* s = q;
    while (s > pData && !IsTerminator(s[-1]) && static_cast<UINT>(q - s) < kMaxLineBytes) --s;
    // The line may go on before the view.
    if (s == pData && !ViewBeginsFile()) return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(q - s);
    return s;
}

const BYTE* CAsciiMode::FindLineStart(const BYTE* p) {
    const BYTE* pData = DataStart();
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || p <= pData || p >= pEnd) return p;
    for (const BYTE* t = p;; --t) {
        if (IsTerminator(*t)) return t + 1 == pEnd ? t : t + 1;
        if (t == pData) return pData;
    }
}
