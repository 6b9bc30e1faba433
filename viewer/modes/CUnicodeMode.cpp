#include "viewer/modes/CUnicodeMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CDC.h"
#include "viewer/modes/CMeasureDC.h"
#include "viewer/modes/TabbedExtents.h"

namespace {

constexpr UINT kMaxLineBytes = 2048;  // 1024 units
constexpr WORD kCR = 0x000D;
constexpr WORD kLF = 0x000A;

inline WORD UnitAt(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

inline bool IsTerminator(WORD u) { return u == kCR || u == kLF; }

}  // namespace

CUnicodeMode::CUnicodeMode(CWnd* pCtrl, CFileWindow* pFile) : CViewMode(pCtrl, pFile), m_szLine() {}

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

const BYTE* CUnicodeMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || pStart >= pEnd) return nullptr;
    if (pStart < m_pFile->m_pView) return LINE_BEYOND_VIEW;

    // Less than a whole unit before the view end counts as the view end.
    const BYTE* p = pStart;
    while (pEnd - p >= 2 && static_cast<UINT>(p - pStart) < kMaxLineBytes && !IsTerminator(UnitAt(p))) p += 2;
    if (pEnd - p < 2) {
        if (!ViewEndsFile()) return LINE_BEYOND_VIEW;
        *pnLength = static_cast<UINT>(p - pStart);
        return pEnd;
    }
    *pnLength = static_cast<UINT>(p - pStart);
    const WORD u = UnitAt(p);
    if (u == kCR) return pEnd - p >= 4 && UnitAt(p + 2) == kLF ? p + 4 : p + 2;
    if (u == kLF) return p + 2;
    return p;  // cut at the limit
}

const BYTE* CUnicodeMode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    const BYTE* pData = DataStart();
    const BYTE* pViewEnd = ViewEnd();
    if (pViewEnd == nullptr || pEnd < pData || pEnd > pViewEnd) return LINE_BEYOND_VIEW;

    const BYTE* q = pEnd;
    // Going forwards the odd byte at the end of a file of odd size is left out; leave it out
    // here too, or every unit before it would be read one byte off.
    if (q == pViewEnd && ((q - pData) & 1) != 0) --q;
    auto hasUnitBefore = [pData](const BYTE* x) { return x - pData >= 2; };
    if (hasUnitBefore(q) && UnitAt(q - 2) == kLF) {
        q -= 2;
        if (hasUnitBefore(q) && UnitAt(q - 2) == kCR) q -= 2;
    } else if (hasUnitBefore(q) && UnitAt(q - 2) == kCR) {
        q -= 2;
    }
    const BYTE* s = q;
    while (hasUnitBefore(s) && !IsTerminator(UnitAt(s - 2)) && static_cast<UINT>(q - s) < kMaxLineBytes) s -= 2;
    // The line may go on before the view.
    if (!hasUnitBefore(s) && !ViewBeginsFile()) return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(q - s);
    return s;
}

// Counts units from the data start, so that an address in the middle of a unit works too and
// a character with a byte 0A or 0D (U+0Axx, U+0Dxx, U+200D) is no line end. On a line end the
// answer follows the rules of CAsciiMode::FindLineStart.
const BYTE* CUnicodeMode::FindLineStart(const BYTE* p) {
    const BYTE* pData = DataStart();
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || p <= pData || p >= pEnd) return p;
    if (pEnd - pData < 2) return pData;
    const BYTE* t = pData + (p - pData) / 2 * 2;
    if (pEnd - t < 2) t -= 2;  // the half unit at the end of a file of odd size
    while (!IsTerminator(UnitAt(t))) {
        if (t == pData) return pData;
        t -= 2;
    }
    const BYTE* pAfter = UnitAt(t) == kCR && pEnd - t >= 4 && UnitAt(t + 2) == kLF ? t + 4 : t + 2;
    if (pEnd - pAfter >= 2) return pAfter;
    const BYTE* q = UnitAt(t) == kLF && t - pData >= 2 && UnitAt(t - 2) == kCR ? t - 2 : t;
    while (q - pData >= 2 && !IsTerminator(UnitAt(q - 2))) q -= 2;
    return q;
}
