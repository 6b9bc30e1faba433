// Construction and the line searches of code-page text: no drawing, so that they also build and fuzz natively.

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CCodePageMode.h"
#include "viewer/modes/ShiftJis.h"

CCodePageMode::CCodePageMode(UINT nCodePage, CWnd* pCtrl, CFileWindow* pFile, WORD wSignature,
                             const ViewSettings* pSettings)
    : CDecodedTextMode(pCtrl, pFile, wSignature, pSettings), m_text(nCodePage) {}

int CCodePageMode::DecodeRow(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) const {
    return m_text.Decode(p, nBytes, pOut, pCharStart, nMax);
}

UINT CCodePageMode::StepChar(const BYTE* p, const BYTE* pEnd, UINT* pch) const { return m_text.Step(p, pEnd, pch); }

LONGLONG CCodePageMode::ColumnOf(const LINEINFO& row, UINT nBytes) {
    if (!row.pStart) return 0;
    if (nBytes > row.nLength) nBytes = row.nLength;
    return static_cast<LONGLONG>(m_text.CopyLength(row.pStart, nBytes));
}

// A view that starts inside the file may start on a trail byte: whether it does is settled
// only past the lead bytes it begins with. A view of nothing but lead bytes cannot tell, and
// its data start stands.
const BYTE* CCodePageMode::SureDataStart() const {
    const BYTE* pData = DataStart();
    if (!pData || !m_text.HasPairs() || ViewBeginsFile()) return pData;
    const BYTE* pEnd = ViewEnd();
    const BYTE* pSure = ShiftJis::FirstSureBoundary(pData, pEnd);
    return pSure < pEnd ? pSure : pData;
}

// Line ends are never inside a pair (CR and LF are no trail bytes): only a cut at the piece
// limit can be, and it moves back to the pair's lead.
const BYTE* CCodePageMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    UINT nLength = 0;
    const BYTE* pNext = CAsciiMode::FindNextLine(pStart, &nLength);
    if (pNext == nullptr || pNext == LINE_BEYOND_VIEW) return pNext;
    *pnLength = nLength;
    const BYTE* pTextEnd = pStart + nLength;
    if (!m_text.HasPairs() || pNext != pTextEnd) return pNext;  // a line end, or the file's end, follows
    const BYTE* pCut = ShiftJis::CutBefore(pStart, pTextEnd, ViewEnd());
    *pnLength = static_cast<UINT>(pCut - pStart);
    return pCut;
}

// A piece cut at the limit going up: the pair across the cut belongs to the piece before, and
// this one starts after it. Where the lead bytes before the cut reach back past what the view
// can settle, the piece's start is beyond the view.
const BYTE* CCodePageMode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    UINT nLength = 0;
    const BYTE* pStart = CAsciiMode::FindLineBefore(pEnd, &nLength);
    if (pStart == LINE_BEYOND_VIEW || !m_text.HasPairs()) {
        if (pStart != LINE_BEYOND_VIEW) *pnLength = nLength;
        return pStart;
    }
    const BYTE* pFirst = pStart;
    if (pStart > DataStart() && pStart[-1] != '\r' && pStart[-1] != '\n') {
        const BYTE* pSure = SureDataStart();
        if (pStart < pSure) return LINE_BEYOND_VIEW;
        pFirst = ShiftJis::CutAfter(pSure, pStart, ViewEnd());
        if (pFirst > pStart + nLength) pFirst = pStart + nLength;
    }
    *pnLength = nLength - static_cast<UINT>(pFirst - pStart);
    return pFirst;
}

const BYTE* CCodePageMode::FindLineStart(const BYTE* p) {
    const BYTE* pStart = CAsciiMode::FindLineStart(p);
    // A line that begins before the view shows from its first sure character here.
    if (pStart == DataStart() && pStart != nullptr && !ViewBeginsFile()) return SureDataStart();
    return pStart;
}
