#include "viewer/modes/CUnicodeMode.h"

#include "fileaccess/CFileWindow.h"
#include "framework/CClientDC.h"
#include "framework/CFont.h"
#include "framework/ScopedSelection.h"
#include "viewer/modes/RowPieces.h"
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
    ::WideCharToMultiByte(CP_ACP, 0, wsz, nCount, pszOut, nCount, nullptr, nullptr);
}

}  // namespace

void CUnicodeMode::Draw(CDC* pDC, int nFirstColumn) {
    if (!pDC) return;
    const UINT nColumn = nFirstColumn > 0 ? static_cast<UINT>(nFirstColumn) : 0;
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(m_crBack);
    pDC->SetTextColor(m_crText);
    for (UINT i = m_nTopLine; i - m_nTopLine < m_nVisibleLines && i <= m_nLastLine && i < MAX_LINES; ++i) {
        const LINEINFO& row = m_lines[i];
        const UINT nUnits = row.nLength / 2;
        if (!row.pStart || nUnits < nColumn) continue;
        const int y = static_cast<int>((i - m_nTopLine) * m_nLineHeight);
        const UINT nVisible = nUnits - nColumn;
        const int n = nVisible < static_cast<UINT>(kMaxConverted) ? static_cast<int>(nVisible) : kMaxConverted;
        const BYTE* pFirst = row.pStart + 2 * nColumn;
        const BYTE* pEnd = row.pStart + 2 * nUnits;
        ConvertUnits(pFirst, n, m_szLine);
        if (!HasSelection() || !IntersectsSelection(pFirst, pEnd)) {
            pDC->TabbedTextOut(m_nLeftMargin, y, m_szLine, n, 0, nullptr, 0);
            continue;
        }
        RowPieces pieces;
        if (!pieces.Split(DataToPos(pFirst), DataToPos(pEnd), n, 2, m_nSelStart, m_nSelEnd)) continue;
        pieces.Draw(*pDC, m_nLeftMargin, y, m_szLine, TabbedExtents::OutputPiece, m_crText, m_crBack, m_crSelText, m_crSelBack);
    }
}

const BYTE* CUnicodeMode::HitTest(UINT nLine, int x) {
    if (nLine >= MAX_LINES || !m_pCtrl) return nullptr;
    const LINEINFO& row = m_lines[nLine];
    if (!row.pStart) return nullptr;
    CClientDC dc(m_pCtrl);
    if (!dc.GetSafeHdc()) return nullptr;
    // No font (or one without a handle) measures in the DC's own font.
    ScopedSelection font(dc, m_pFont ? m_pFont->GetSafeHandle() : nullptr);
    const UINT nUnits = row.nLength / 2;
    const int n = nUnits < static_cast<UINT>(kMaxConverted) ? static_cast<int>(nUnits) : kMaxConverted;
    ConvertUnits(row.pStart, n, m_szLine);
    TabbedExtents widths;
    widths.Measure(dc, m_szLine, n, 0, true);
    return row.pStart + 2 * widths.FirstEndingPast(static_cast<LONGLONG>(x) + m_nHitMargin - m_nLeftMargin);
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

// Looks at single bytes, so that an address in the middle of a unit works too.
const BYTE* CUnicodeMode::FindLineStart(const BYTE* p) {
    const BYTE* pData = DataStart();
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || p <= pData || p >= pEnd) return p;
    for (const BYTE* t = p;; --t) {
        if (*t == 0x0D || *t == 0x0A) return pEnd - t <= 2 ? t : t + 2;
        if (t == pData) return pData;
    }
}
