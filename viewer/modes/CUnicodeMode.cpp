#include "viewer/modes/CUnicodeMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CDC.h"
#include "viewer/modes/CMeasureDC.h"
#include "viewer/modes/TabbedExtents.h"

namespace {

constexpr int kMaxConverted = static_cast<int>(sizeof(CUnicodeMode::m_szLine));
static_assert(kMaxConverted <= TabbedExtents::kMaxChars, "a converted line is measured in one pass");

// nCount units from p (at most kMaxConverted) into pszOut, one byte per unit. A line can
// begin at an odd address (a scroll-box jump lands on any byte), so units are read bytewise.
void ConvertUnits(const BYTE* p, int nCount, char* pszOut) {
    if (nCount <= 0) return;
    WCHAR wsz[kMaxConverted];
    for (int k = 0; k < nCount; ++k) wsz[k] = static_cast<WCHAR>(p[2 * k] | (p[2 * k + 1] << 8));
    if (::WideCharToMultiByte(CP_ACP, 0, wsz, nCount, pszOut, nCount, nullptr, nullptr) == nCount)
        return;
    // A surrogate pair becomes one character, and a double-byte code page needs two bytes for
    // some units and then fails whole: either way the bytes no longer match the units, and
    // the rest of the buffer would show an earlier row. Unit by unit, one byte each.
    for (int k = 0; k < nCount; ++k) {
        char mb[4];
        const int n = ::WideCharToMultiByte(CP_ACP, 0, &wsz[k], 1, mb, sizeof mb, nullptr, nullptr);
        pszOut[k] = n == 1 ? mb[0] : '?';
    }
}

}  // namespace

void CUnicodeMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = BeginDraw(*pDC, nFirstColumn);
    for (UINT i = m_nTopLine, nEnd = DrawEndRow(); i < nEnd; ++i) {
        const LINEINFO& row = m_lines[i];
        const UINT nUnits = row.nLength / 2;
        if (!row.pStart || nUnits < nColumn) continue;
        const UINT nVisible = nUnits - nColumn;
        const int n = nVisible < static_cast<UINT>(kMaxConverted) ? static_cast<int>(nVisible) : kMaxConverted;
        const BYTE* pFirst = row.pStart + 2 * nColumn;
        ConvertUnits(pFirst, n, m_szLine);
        if (!DrawSelectedPieces(*pDC, RowTop(i), pFirst, row.pStart + 2 * nUnits, n, 2, m_szLine,
                                TabbedExtents::OutputPiece))
            pDC->TabbedTextOut(m_nLeftMargin, RowTop(i), m_szLine, n, 0, nullptr, 0);
    }
}

const BYTE* CUnicodeMode::HitTest(UINT nLine, int x) {
    const LINEINFO* pRow = HitRow(nLine);
    if (!pRow) return nullptr;
    CMeasureDC dc(m_pCtrl, m_pFont);
    if (!dc.GetSafeHdc()) return nullptr;
    const UINT nUnits = pRow->nLength / 2;
    const int n = nUnits < static_cast<UINT>(kMaxConverted) ? static_cast<int>(nUnits) : kMaxConverted;
    ConvertUnits(pRow->pStart, n, m_szLine);
    TabbedExtents widths;
    widths.Measure(dc, m_szLine, n, 0, true);
    return pRow->pStart + 2 * widths.FirstEndingPast(static_cast<LONGLONG>(x) + m_nHitMargin - m_nLeftMargin);
}

CString CUnicodeMode::GetName() { return CString("Unicode"); }

short CUnicodeMode::GetUnitSize() { return 2; }
