#include "viewer/modes/CUtf8Mode.h"

#include "framework/CDC.h"
#include "viewer/modes/Utf8Text.h"

int CUtf8Mode::LoadUnits(const BYTE* p, UINT nBytes) {
    return Utf8Text::Decode(p, nBytes, m_wszLine, m_wCharStart, kMaxUnits);
}

// The first column counts UTF-16 units, as the horizontal bar's positions do in UTF-16 text.
void CUtf8Mode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = BeginDraw(*pDC, nFirstColumn);
    for (UINT i = m_nTopLine, nEnd = DrawEndRow(); i < nEnd; ++i) {
        const LINEINFO& row = m_lines[i];
        if (!row.pStart) continue;
        const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
        const int nUnits = LoadUnits(row.pStart, nBytes);
        int nSkip = static_cast<int>(nColumn);
        if (nSkip >= nUnits) continue;
        // Half a surrogate pair is no glyph: the row shows from the next character.
        if (nSkip > 0 && m_wCharStart[nSkip] == m_wCharStart[nSkip - 1]) ++nSkip;
        const int n = nUnits - nSkip;
        if (n <= 0) continue;
        const WORD wFirst = m_wCharStart[nSkip];
        for (int k = nSkip; k < nUnits; ++k) m_wCharStart[k] = static_cast<WORD>(m_wCharStart[k] - wFirst);
        DrawUnits(*pDC, i, row.pStart + wFirst, row.pStart + nBytes, m_wszLine + nSkip, m_wCharStart + nSkip, n);
    }
}

const BYTE* CUtf8Mode::HitTest(UINT nLine, int x) {
    const LINEINFO* pRow = HitRow(nLine);
    if (!pRow) return nullptr;
    const UINT nBytes = pRow->nLength < kMaxLineBytes ? pRow->nLength : kMaxLineBytes;
    const int n = LoadUnits(pRow->pStart, nBytes);
    return HitUnits(pRow->pStart, pRow->pStart + nBytes, m_wszLine, m_wCharStart, n, x);
}

CString CUtf8Mode::GetName() { return CString("UTF-8"); }
