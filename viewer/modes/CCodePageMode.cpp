#include "viewer/modes/CCodePageMode.h"

#include "framework/CDC.h"

int CCodePageMode::LoadVisible(const LINEINFO& row, UINT nColumn, UINT* pnFirstByte) {
    const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
    const int nUnits = m_text.Decode(row.pStart, nBytes, m_wszLine, m_wCharStart, kMaxUnits);
    if (nColumn >= static_cast<UINT>(nUnits)) return 0;
    const int nSkip = static_cast<int>(nColumn);
    const WORD wFirst = m_wCharStart[nSkip];
    // Rebased in place, moved down to the first unit shown.
    for (int k = nSkip; k < nUnits; ++k) {
        m_wszLine[k - nSkip] = m_wszLine[k];
        m_wCharStart[k - nSkip] = static_cast<WORD>(m_wCharStart[k] - wFirst);
    }
    *pnFirstByte = wFirst;
    return nUnits - nSkip;
}

// The first column counts characters, as the horizontal bar's positions do.
void CCodePageMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = BeginDraw(*pDC, nFirstColumn);
    for (UINT i = m_nTopLine, nEnd = DrawEndRow(); i < nEnd; ++i) {
        const LINEINFO& row = m_lines[i];
        if (!row.pStart) continue;
        UINT nFirstByte = 0;
        const int n = LoadVisible(row, nColumn, &nFirstByte);
        if (n <= 0) continue;
        const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
        DrawUnits(*pDC, i, row.pStart + nFirstByte, row.pStart + nBytes, m_wszLine, m_wCharStart, n);
    }
}

// Measured from the first column shown, as drawn; HitRow only says whether there is a row.
const BYTE* CCodePageMode::HitTest(UINT nLine, int x) {
    if (!HitRow(nLine)) return nullptr;
    const LINEINFO& row = m_lines[nLine];
    const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
    UINT nFirstByte = 0;
    const int n = LoadVisible(row, m_nHitColumn, &nFirstByte);
    if (n <= 0) return row.pStart + nBytes;
    return HitUnits(row.pStart + nFirstByte, row.pStart + nBytes, m_wszLine, m_wCharStart, n, x);
}

CString CCodePageMode::GetName() { return CString(m_text.HasPairs() ? "Shift-JIS" : "DOS (437)"); }
