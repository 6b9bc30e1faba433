// Word wrap over the line searches: a line or piece the mode finds is cut into the rows that
// fit the window's width. Window-free, so that the line table fuzzes with it natively.

#include "viewer/modes/CViewMode.h"

#include <algorithm>

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/RowBreak.h"
#include "viewer/modes/ViewSettings.h"

UINT CViewMode::StepChar(const BYTE* p, const BYTE*, UINT* pch) const {
    *pch = *p;
    return 1;
}

bool CViewMode::IsWrapping() const { return CanWrap() && Settings().WrapWidths() != nullptr; }

namespace {
// A line's end found from a row's start holds for every later row of the line while the piece
// limit lies beyond it: rows of the same line do not search for it again.
constexpr UINT kSameLineReach = 2000;
}  // namespace

const BYTE* CViewMode::RowAfter(const BYTE* pStart, UINT* pnLength) {
    const bool bWrapping = IsWrapping();
    const BYTE* pNext;
    const BYTE* pTextEnd;
    if (bWrapping && m_pFile && m_lineSeen.pView == m_pFile->View() && m_lineSeen.nViewStart == m_pFile->ViewStart() &&
        pStart > m_lineSeen.pFrom && pStart < m_lineSeen.pTextEnd &&
        static_cast<UINT>(m_lineSeen.pTextEnd - pStart) < kSameLineReach) {
        pNext = m_lineSeen.pNext;
        pTextEnd = m_lineSeen.pTextEnd;
    } else {
        UINT nLength = 0;
        pNext = FindNextLine(pStart, &nLength);
        if (pNext == nullptr) return pNext;
        if (pNext == LINE_BEYOND_VIEW) return RowBeforeViewEnd(pStart, pnLength);
        pTextEnd = pStart + nLength;
        // Only a line end ends a line: a piece cut moves with the row's start.
        if (bWrapping && m_pFile && pNext > pTextEnd) m_lineSeen = LineSeen{m_pFile->View(), m_pFile->ViewStart(), pStart, pTextEnd, pNext};
    }
    *pnLength = static_cast<UINT>(pTextEnd - pStart);
    if (!bWrapping || pTextEnd == pStart) return pNext;
    auto step = [this](const BYTE* p, const BYTE* pEnd, UINT* pch) { return StepChar(p, pEnd, pch); };
    const BYTE* pBreak = RowBreak::End(pStart, pTextEnd, step, *Settings().WrapWidths(), Settings().WrapWidth());
    if (pBreak >= pTextEnd || pBreak <= pStart) return pNext;
    *pnLength = static_cast<UINT>(pBreak - pStart);
    return pBreak;
}

// A line that goes on past the view still makes a row here when it breaks before the view end
// at a character whole in the view (no character is longer than 4 bytes): the bytes beyond
// could not change where it breaks. The line searches ask for no line end past the view.
const BYTE* CViewMode::RowBeforeViewEnd(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pViewEnd = ViewEnd();
    if (!IsWrapping() || !pViewEnd || pStart < DataStart() || pStart >= pViewEnd) return LINE_BEYOND_VIEW;
    auto step = [this](const BYTE* p, const BYTE* pEnd, UINT* pch) { return StepChar(p, pEnd, pch); };
    const BYTE* pPast = nullptr;
    const BYTE* pBreak =
        RowBreak::End(pStart, pViewEnd, step, *Settings().WrapWidths(), Settings().WrapWidth(), &pPast);
    if (pBreak >= pViewEnd || pBreak <= pStart || pViewEnd - pPast < 4 || pViewEnd - pBreak < 4)
        return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(pBreak - pStart);
    return pBreak;
}

bool CViewMode::TopHolds(LONGLONG nPos) const {
    const LINEINFO& r = Row(m_nTopLine);
    const LONGLONG nFirst = DataToPos(r.pStart);
    if (nFirst <= 0 || nPos < nFirst) return false;
    // The row that reaches the view end holds what the view has after it.
    return r.pNext ? nPos < DataToPos(r.pNext) : ByteAt(nPos) != nullptr;
}

BOOL CViewMode::JumpWrapped(LONGLONG nPos) {
    if (TopHolds(nPos)) return TRUE;
    const BYTE* p = ByteAt(nPos);
    if (!p) return FALSE;
    // Half a window on each side of the place: its row breaks in the view.
    p = SlideAround(p);
    if (!p) return FALSE;
    if (AppendLines(JumpRowStart(p), 0, 2 * m_nVisibleLines) == LINES_NOT_FOUND && !Row(0).pStart) return FALSE;
    return TopHolds(nPos) ? TRUE : FALSE;
}

// The row before pEnd is the last one the line before it wraps into, found from that line's
// start, so that going up breaks where going down did.
const BYTE* CViewMode::RowBefore(const BYTE* pEnd, UINT* pnLength) {
    const bool bWrapping = IsWrapping() && m_pFile;
    // Going up a line's rows one by one: each was found with the one below it.
    RowsSeen& seen = m_rowsSeen;
    if (bWrapping && !seen.starts.empty() && seen.pView == m_pFile->View() &&
        seen.nViewStart == m_pFile->ViewStart()) {
        if (pEnd == seen.pNext) {
            *pnLength = static_cast<UINT>(seen.pTextEnd - seen.starts.back());
            return seen.starts.back();
        }
        const auto it = std::lower_bound(seen.starts.begin(), seen.starts.end(), pEnd);
        if (it != seen.starts.begin() && it != seen.starts.end() && *it == pEnd) {
            *pnLength = static_cast<UINT>(pEnd - it[-1]);
            return it[-1];
        }
    }
    UINT nLength = 0;
    const BYTE* pStart = FindLineBefore(pEnd, &nLength);
    if (pStart == LINE_BEYOND_VIEW || pStart == nullptr) return pStart;
    *pnLength = nLength;
    if (!bWrapping || nLength == 0) return pStart;
    const BYTE* pTextEnd = pStart + nLength;
    auto step = [this](const BYTE* p, const BYTE* e, UINT* pch) { return StepChar(p, e, pch); };
    seen.starts.clear();
    const BYTE* s = pStart;
    for (;;) {
        seen.starts.push_back(s);
        const BYTE* e = RowBreak::End(s, pTextEnd, step, *Settings().WrapWidths(), Settings().WrapWidth());
        if (e >= pTextEnd || e <= s) break;
        s = e;
    }
    seen.pView = m_pFile->View();
    seen.nViewStart = m_pFile->ViewStart();
    seen.pTextEnd = pTextEnd;
    seen.pNext = pEnd;
    *pnLength = static_cast<UINT>(pTextEnd - s);
    return s;
}
