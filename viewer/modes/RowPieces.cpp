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

void RowPieces::Draw(CDC& dc, int x, int y, const char* psz, PieceOut pfnOut, COLORREF crText,
                     COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) const {
    if (m_nBefore > 0) x = Advance(x, pfnOut(dc, x, y, psz, m_nBefore));
    dc.SetTextColor(crSelText);
    dc.SetBkColor(crSelBack);
    x = Advance(x, pfnOut(dc, x, y, psz + m_nBefore, m_nSelected));
    dc.SetBkColor(crBack);
    dc.SetTextColor(crText);
    if (m_nAfter > 0) pfnOut(dc, x, y, psz + m_nBefore + m_nSelected, m_nAfter);
}
