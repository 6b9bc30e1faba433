#include "viewer/modes/CUtf8Mode.h"

#include "framework/CDC.h"
#include "viewer/modes/Utf8Text.h"

int CUtf8Mode::LoadUnits(const BYTE* p, UINT nBytes) {
    return Utf8Text::Decode(p, nBytes, m_wszLine, m_wCharStart, kMaxUnits);
}

int CUtf8Mode::LoadVisible(const LINEINFO& row, UINT nColumn, int* pnSkip, UINT* pnFirstByte) {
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

// The first column counts UTF-16 units, as the horizontal bar's positions do in UTF-16 text.
void CUtf8Mode::Draw(CDC* pDC, int nFirstColumn) {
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

// Measured from the first column shown, as drawn; HitRow only says whether there is a row.
const BYTE* CUtf8Mode::HitTest(UINT nLine, int x) {
    if (!HitRow(nLine)) return nullptr;
    const LINEINFO& row = m_lines[nLine];
    const UINT nBytes = row.nLength < kMaxLineBytes ? row.nLength : kMaxLineBytes;
    int nSkip = 0;
    UINT nFirstByte = 0;
    const int n = LoadVisible(row, m_nHitColumn, &nSkip, &nFirstByte);
    if (n <= 0) return row.pStart + nBytes;
    return HitUnits(row.pStart + nFirstByte, row.pStart + nBytes, m_wszLine + nSkip, m_wCharStart + nSkip, n, x);
}

CString CUtf8Mode::GetName() { return CString("UTF-8"); }
