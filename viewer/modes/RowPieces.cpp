#include "viewer/modes/RowPieces.h"

#include <climits>

#include "framework/CDC.h"

namespace {

// Text far beyond the right edge must not bring a later piece back onto the screen.
inline int Advance(int x, int nWidth) noexcept {
    const LONGLONG n = static_cast<LONGLONG>(x) + nWidth;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

}  // namespace

BOOL RowPieces::Split(LONGLONG nFirstPos, LONGLONG nEndPos, int nCount, int nUnit,
                      LONGLONG nSelStart, LONGLONG nSelEnd) noexcept {
    m_nBefore = m_nSelected = m_nAfter = 0;
    if (nCount < 0 || nUnit < 1) return FALSE;
    const LONGLONG nBefore = nSelStart > nFirstPos ? (nSelStart - nFirstPos) / nUnit : 0;
    // Index of the last selected character.
    LONGLONG nLast = nSelEnd > nEndPos ? nCount - 1LL : (nSelEnd - nFirstPos) / nUnit - 1;
    if (nBefore < 0 || nLast < 0) return FALSE;
    if (nLast > nCount - 1) nLast = nCount - 1;
    m_nBefore = static_cast<int>(nBefore < nCount ? nBefore : nCount);
    m_nSelected = nLast >= m_nBefore ? static_cast<int>(nLast - m_nBefore + 1) : 0;
    m_nAfter = nCount - m_nBefore - m_nSelected;
    return TRUE;
}

BOOL RowPieces::SplitChars(LONGLONG nFirstPos, const WORD* pCharStart, int nCount, UINT nEndOffset,
                           LONGLONG nSelStart, LONGLONG nSelEnd) noexcept {
    m_nBefore = m_nSelected = m_nAfter = 0;
    if (nCount < 0 || (nCount > 0 && !pCharStart)) return FALSE;
    // A unit is before the selection when its character ends at or before the selection's
    // start, and in it when its character ends at or before the selection's end: whole
    // characters either way, as Split counts them.
    const LONGLONG nStart = nSelStart - nFirstPos, nEnd = nSelEnd - nFirstPos;
    const bool bToRowEnd = nEnd > static_cast<LONGLONG>(nEndOffset);
    LONGLONG nCharEnd = nEndOffset;
    int nBefore = 0, nUpToEnd = 0;
    for (int k = nCount - 1; k >= 0; --k) {
        if (k + 1 < nCount && pCharStart[k + 1] != pCharStart[k]) nCharEnd = pCharStart[k + 1];
        if (nCharEnd <= nStart && nBefore == 0) nBefore = k + 1;
        if ((bToRowEnd || nCharEnd <= nEnd) && nUpToEnd == 0) nUpToEnd = k + 1;
    }
    m_nBefore = nBefore;
    m_nSelected = nUpToEnd > nBefore ? nUpToEnd - nBefore : 0;
    m_nAfter = nCount - m_nBefore - m_nSelected;
    return TRUE;
}

template <class Char, class Out>
void RowPieces::DrawText(CDC& dc, int x, int y, const Char* psz, Out pfnOut, COLORREF crText,
                         COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) const {
    if (m_nBefore > 0) x = Advance(x, pfnOut(dc, x, y, psz, m_nBefore));
    dc.SetTextColor(crSelText);
    dc.SetBkColor(crSelBack);
    x = Advance(x, pfnOut(dc, x, y, psz + m_nBefore, m_nSelected));
    dc.SetBkColor(crBack);
    dc.SetTextColor(crText);
    if (m_nAfter > 0) pfnOut(dc, x, y, psz + m_nBefore + m_nSelected, m_nAfter);
}

void RowPieces::Draw(CDC& dc, int x, int y, const char* psz, PieceOut pfnOut, COLORREF crText,
                     COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) const {
    DrawText(dc, x, y, psz, pfnOut, crText, crBack, crSelText, crSelBack);
}

void RowPieces::Draw(CDC& dc, int x, int y, const WCHAR* psz, PieceOutW pfnOut, COLORREF crText,
                     COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) const {
    DrawText(dc, x, y, psz, pfnOut, crText, crBack, crSelText, crSelBack);
}
