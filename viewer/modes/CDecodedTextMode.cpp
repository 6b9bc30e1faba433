#include "viewer/modes/CDecodedTextMode.h"

#include "framework/CDC.h"

int CDecodedTextMode::LoadVisible(const LINEINFO& row, UINT nColumn, int* pnSkip, UINT* pnFirstByte) {
    const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
    const int nUnits = LoadUnits(row.pStart, nBytes);
    if (nColumn >= static_cast<UINT>(nUnits)) return 0;
    int nSkip = static_cast<int>(nColumn);
    // Half a surrogate pair is no glyph: the row shows from the next character.
    if (nSkip > 0 && m_wCharStart[nSkip] == m_wCharStart[nSkip - 1]) ++nSkip;
    if (nSkip >= nUnits) return 0;
    const WORD wFirst = m_wCharStart[nSkip];
    for (int k = nSkip; k < nUnits; ++k) m_wCharStart[k] = static_cast<WORD>(m_wCharStart[k] - wFirst);
    *pnSkip = nSkip;
    *pnFirstByte = wFirst;
    return nUnits - nSkip;
}

void CDecodedTextMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = BeginDraw(*pDC, nFirstColumn);
    for (UINT i = m_nTopLine, nEnd = DrawEndRow(); i < nEnd; ++i) {
        const LINEINFO& row = m_lines[i];
        if (!row.pStart) continue;
        int nSkip = 0;
        UINT nFirstByte = 0;
        const int n = LoadVisible(row, nColumn, &nSkip, &nFirstByte);
        if (n <= 0) continue;
        const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
        DrawUnits(*pDC, i, row.pStart + nFirstByte, row.pStart + nBytes, m_wszLine + nSkip, m_wCharStart + nSkip, n);
    }
}

// HitRow only says whether there is a row.
const BYTE* CDecodedTextMode::HitTest(UINT nLine, int x) {
    if (!HitRow(nLine)) return nullptr;
    const LINEINFO& row = m_lines[nLine];
    const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
    int nSkip = 0;
    UINT nFirstByte = 0;
    const int n = LoadVisible(row, m_nHitColumn, &nSkip, &nFirstByte);
    if (n <= 0) return row.pStart + nBytes;
    return HitUnits(row.pStart + nFirstByte, row.pStart + nBytes, m_wszLine + nSkip, m_wCharStart + nSkip, n, x);
}
