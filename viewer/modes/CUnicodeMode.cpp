#include "viewer/modes/CUnicodeMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CDC.h"

namespace {

inline bool IsHighSurrogate(WCHAR w) { return w >= 0xD800 && w <= 0xDBFF; }
inline bool IsLowSurrogate(WCHAR w) { return w >= 0xDC00 && w <= 0xDFFF; }

}  // namespace

// A line can begin at an odd address (a scroll-box jump lands on any byte), so units are
// read bytewise.
void CUnicodeMode::LoadUnits(const BYTE* p, int nCount) {
    for (int k = 0; k < nCount; ++k) {
        const WCHAR w = static_cast<WCHAR>(p[2 * k] | (p[2 * k + 1] << 8));
        m_wszLine[k] = w;
        const bool bSecondOfPair = k > 0 && IsLowSurrogate(w) && IsHighSurrogate(m_wszLine[k - 1]);
        m_wCharStart[k] = static_cast<WORD>(bSecondOfPair ? 2 * (k - 1) : 2 * k);
    }
}

void CUnicodeMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = BeginDraw(*pDC, nFirstColumn);
    for (UINT i = m_nTopLine, nEnd = DrawEndRow(); i < nEnd; ++i) {
        const LINEINFO& row = m_lines[i];
        const UINT nUnits = row.nLength / 2;
        if (!row.pStart || nUnits < nColumn) continue;
        const UINT nVisible = nUnits - nColumn;
        int n = nVisible < static_cast<UINT>(kMaxUnits) ? static_cast<int>(nVisible) : kMaxUnits;
        const BYTE* pFirst = row.pStart + 2 * nColumn;
        LoadUnits(pFirst, n);
        // A column inside a surrogate pair shows from the next character: half a pair is no glyph.
        const int nSkip = n > 0 && IsLowSurrogate(m_wszLine[0]) && nColumn > 0 &&
                                  IsHighSurrogate(static_cast<WCHAR>(pFirst[-2] | (pFirst[-1] << 8)))
                              ? 1
                              : 0;
        n -= nSkip;
        for (int k = 0; k < n; ++k) m_wCharStart[k + nSkip] = static_cast<WORD>(m_wCharStart[k + nSkip] - 2 * nSkip);
        DrawUnits(*pDC, i, pFirst + 2 * nSkip, row.pStart + 2 * nUnits, m_wszLine + nSkip, m_wCharStart + nSkip, n);
    }
}

// The row from the first column shown, as HitRow gives it; as in Draw, a column inside a
// surrogate pair shows from the next character.
const BYTE* CUnicodeMode::HitTest(UINT nLine, int x) {
    const LINEINFO* pRow = HitRow(nLine);
    if (!pRow) return nullptr;
    const BYTE* pFirst = pRow->pStart;
    UINT nUnits = pRow->nLength / 2;
    if (pFirst > m_lines[nLine].pStart && nUnits > 0 && IsLowSurrogate(static_cast<WCHAR>(pFirst[0] | (pFirst[1] << 8))) &&
        IsHighSurrogate(static_cast<WCHAR>(pFirst[-2] | (pFirst[-1] << 8)))) {
        pFirst += 2;
        --nUnits;
    }
    const int n = nUnits < static_cast<UINT>(kMaxUnits) ? static_cast<int>(nUnits) : kMaxUnits;
    LoadUnits(pFirst, n);
    return HitUnits(pFirst, pFirst + 2 * n, m_wszLine, m_wCharStart, n, x);
}

CString CUnicodeMode::GetName() { return CString("Unicode"); }

short CUnicodeMode::GetUnitSize() { return 2; }
