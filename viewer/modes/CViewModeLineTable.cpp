// The line table: filling it forwards and backwards from the view, sliding the file window
// when the view runs out, and the moves and jumps of the control's scrolling.

#include <cstring>

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CViewMode.h"
#include "viewer/modes/ScrollMapping.h"

namespace {

inline UINT_PTR Addr(const BYTE* p) { return reinterpret_cast<UINT_PTR>(p); }

// Positions are offsets + 1: a slide that must show the byte of position P starts at P - 1,
// else the byte falls just before a view that begins on a granularity boundary.
inline LONGLONG OffsetOf(LONGLONG nPos) { return nPos > 0 ? nPos - 1 : 0; }

}  // namespace

void CViewMode::ResetLines() {
    std::memset(m_lines, 0, sizeof(m_lines));
    m_nTopLine = m_nLastLine = m_nFirstLine = 0;
}

BOOL CViewMode::SlideAndReset(LONGLONG nStart) {
    if (!IsFileOpen()) return FALSE;
    const BOOL bSlid = m_pFile->SlideTo(nStart) != nullptr;
    ResetLines();
    return bSlid;
}

void CViewMode::FillRow(LINEINFO& row, const BYTE* pStart, const BYTE* pNext, UINT nLength) {
    row.pStart = pStart;
    row.pNext = pNext;
    row.nLength = nLength;
    row.wFlags = 0;
    if (pStart == DataStart()) {
        row.wFlags = ViewBeginsFile() ? (LF_VIEWSTART | LF_FIRSTLINE) : LF_VIEWSTART;
    } else if (Addr(pNext) >= Addr(ViewEnd())) {
        row.wFlags = ViewEndsFile() ? (LF_VIEWEND | LF_LASTLINE) : LF_VIEWEND;
        row.pNext = nullptr;
    }
    // Rows are at most a few thousand bytes: the width costs little beside finding the line.
    if (nLength > m_nWidestRow) {
        const LONGLONG nColumns = ColumnOf(row, nLength);
        if (nColumns > m_nWidestRow) m_nWidestRow = nColumns;
    }
}

BOOL CViewMode::ShiftRowsDown(UINT n) {
    // A single row moves too: left in row 0 it would count as an empty table and be lost.
    if (m_nFirstLine > m_nLastLine || !Row(m_nFirstLine).pStart) return TRUE;
    // However large n is, the first and the top row stay inside the table.
    const UINT nKeep = m_nFirstLine > m_nTopLine ? m_nFirstLine : m_nTopLine;
    if (nKeep >= MAX_LINES - 1) return TRUE;
    if (n > MAX_LINES - 1 - nKeep) n = MAX_LINES - 1 - nKeep;
    if (n == 0) return TRUE;

    // The filled rows are m_nFirstLine..m_nLastLine; rows above and below them are empty.
    UINT nCount = m_nLastLine - m_nFirstLine + 1;
    const UINT nNewFirst = m_nFirstLine + n;
    if (nNewFirst + nCount > MAX_LINES) nCount = MAX_LINES - nNewFirst;  // the rest are lost
    std::memmove(&m_lines[nNewFirst], &m_lines[m_nFirstLine], nCount * sizeof(LINEINFO));
    std::memset(&m_lines[0], 0, nNewFirst * sizeof(LINEINFO));

    m_nTopLine += n;
    m_nFirstLine = nNewFirst;
    m_nLastLine = nNewFirst + nCount - 1;
    return TRUE;
}

BOOL CViewMode::ShiftRowsUp() {
    const UINT nCount =
        (m_nTopLine <= m_nLastLine && m_nLastLine < MAX_LINES) ? m_nLastLine - m_nTopLine + 1 : 0;
    if (nCount) std::memmove(&m_lines[0], &m_lines[m_nTopLine], nCount * sizeof(LINEINFO));
    std::memset(&m_lines[nCount], 0, (MAX_LINES - nCount) * sizeof(LINEINFO));
    m_nLastLine = nCount ? nCount - 1 : 0;
    m_nTopLine = 0;
    m_nFirstLine = 0;
    return TRUE;
}

UINT CViewMode::AppendLines(const BYTE* pStart, UINT nIndex, UINT nCount) {
    ULONGLONG nEndRow = static_cast<ULONGLONG>(nIndex) + nCount;
    if (nEndRow + 1 > MAX_LINES) {
        ShiftRowsUp();
        nIndex = 0;
        nEndRow = nCount;
    }
    const BYTE* pViewEnd = ViewEnd();
    for (ULONGLONG i = nIndex; i <= nEndRow && i < MAX_LINES; ++i) {
        LINEINFO& row = m_lines[i];
        if (row.pStart) continue;
        const BYTE* p = i == 0 ? pStart : m_lines[i - 1].pNext;
        if (!p) return LINES_NOT_FOUND;  // the line before ended at the view end
        if (Addr(p) >= Addr(pViewEnd)) return nIndex;

        UINT nLength = 0;
        const BYTE* pNext = RowAfter(p, &nLength);
        if (pNext == LINE_BEYOND_VIEW) return LINES_NOT_FOUND;

        FillRow(row, p, pNext, nLength);
        m_nLastLine = static_cast<UINT>(i);
        if (m_nFirstLine > nIndex) m_nFirstLine = nIndex;
        if (Addr(pNext) >= Addr(pViewEnd)) return nIndex;
    }
    return nIndex;
}

int CViewMode::PrependLines(const BYTE* pBefore, int n) {
    if (!pBefore) return 0;
    if (n <= 0) return 1;
    ShiftRowsDown(static_cast<UINT>(n));
    if (m_nFirstLine == 0 && m_nLastLine == 0) {
        m_nFirstLine = static_cast<UINT>(n) < MAX_LINES ? static_cast<UINT>(n) : MAX_LINES;
        m_nLastLine = m_nFirstLine - 1;
    }
    const BYTE* pDataStart = DataStart();
    const BYTE* h = pBefore;
    for (int k = 0; k < n; ++k) {
        if (Addr(h) <= Addr(pDataStart)) {
            if (ViewBeginsFile()) break;  // the start of the file is reached
            return -1;
        }
        if (m_nFirstLine == 0) break;  // no room left above
        UINT nLength = 0;
        const BYTE* s = RowBefore(h, &nLength);
        if (s == LINE_BEYOND_VIEW) return -1;

        FillRow(m_lines[--m_nFirstLine], s, h, nLength);
        h = s;
    }
    return 1;
}

const BYTE* CViewMode::SlideToRow(const BYTE* p, UINT nIndex) {
    if (!p || nIndex < m_nFirstLine || nIndex > m_nLastLine) return nullptr;
    const LONGLONG nP = DataToPos(p);
    // An empty table: the line asked for is the one at p, whose end lay beyond the view.
    const BYTE* pRow = Row(nIndex).pStart;
    const LONGLONG nQ = DataToPos(pRow ? pRow : p);
    if (!SlideAndReset(OffsetOf(nP))) return nullptr;
    return PosToData(nQ);
}

const BYTE* CViewMode::SlideAround(const BYTE* p) {
    const LONGLONG nP = DataToPos(p);
    // Half a window before p, or the start of the file when p is that near it. Choosing 0 by
    // where the current view starts instead could leave p beyond the new view.
    LONGLONG nStart = IsFileOpen() ? nP - m_pFile->WindowSize() / 2 : 0;
    if (nStart < 0) nStart = 0;
    if (!SlideAndReset(nStart)) return nullptr;
    return PosToData(nP);
}

const BYTE* CViewMode::ByteAt(LONGLONG nPos) const {
    const BYTE* p = PosToData(nPos);
    return p && Addr(p) < Addr(ViewEnd()) ? p : nullptr;
}

const BYTE* CViewMode::JumpRowStart(const BYTE* p) {
    const BYTE* pDataStart = DataStart();
    if (Addr(p) < Addr(pDataStart)) p = pDataStart;  // a place in the signature: the first line
    const BYTE* s = FindLineStart(p);
    while (Addr(s) < Addr(p)) {
        UINT nLength = 0;
        const BYTE* pNext = RowAfter(s, &nLength);
        if (!pNext || pNext == LINE_BEYOND_VIEW || Addr(pNext) > Addr(p)) break;
        s = pNext;
    }
    return s;
}

UINT CViewMode::AppendAfterSlide(const BYTE* pStart, UINT nCount) {
    AppendLines(pStart, 0, nCount);
    return m_lines[0].pStart ? 0 : LINES_NOT_FOUND;
}

UINT CViewMode::LoadLines(const BYTE* pStart, UINT nIndex, UINT nCount) {
    if (nCount == 0) nCount = m_nVisibleLines;
    if (!pStart && m_nLastLine == 0) pStart = DataStart();
    if (static_cast<LONGLONG>(nIndex) + nCount - 1 <= m_nLastLine) return nIndex;
    // AppendLines makes room by dropping the rows above the top; the row asked for moves up
    // with the others, and the slide below must look for it where it now is.
    const bool bShifts = static_cast<ULONGLONG>(nIndex) + nCount + 1 > MAX_LINES;
    const UINT nRow = !bShifts ? nIndex : (nIndex >= m_nTopLine ? nIndex - m_nTopLine : 0);
    if (AppendLines(pStart, nIndex, nCount) != LINES_NOT_FOUND) return nIndex;

    // The view ran out.
    if (!pStart) pStart = Row(m_nFirstLine).pStart;
    const BYTE* q = SlideToRow(pStart, nRow);
    if (q) return AppendAfterSlide(q, nCount) == LINES_NOT_FOUND ? LINES_NOT_FOUND : nIndex;

    ResetLines();
    if (!SlideAndReset(m_pFile ? m_pFile->ViewStart() : 0)) return LINES_NOT_FOUND;
    return AppendAfterSlide(DataStart(), m_nVisibleLines);
}

UINT CViewMode::LoadLinesBefore(const BYTE* pBefore, UINT nIndex, int nCount, BOOL bRetried) {
    if (nIndex >= MAX_LINES) nIndex = MAX_LINES - 1;
    const bool bBeforeRow = !pBefore;
    if (!pBefore) {
        pBefore = m_lines[nIndex].pStart;
        if (!pBefore) return nIndex;
    }
    if (PrependLines(pBefore, nCount) != -1) return nIndex;
    // A second slide would only empty the table again; keep the rows the retry found.
    if (bRetried) return LINES_NOT_FOUND;
    const BYTE* q = SlideAround(pBefore);
    if (!q) return LINES_NOT_FOUND;
    if (bBeforeRow) {
        // The slide emptied the table. Put the row's line back as the top row, with the
        // screen below it, so that the lines found before it land above the top as they
        // would have without the slide; the caller then steps onto the line before.
        AppendLines(q, 0, m_nVisibleLines);
    }
    LoadLinesBefore(q, 0, nCount, TRUE);
    return nIndex;
}

BOOL CViewMode::ScrollToTop() {
    // A first row at the data start of a later view is not the top of the file.
    if ((Row(m_nFirstLine).wFlags & LF_VIEWSTART) && ViewBeginsFile()) {
        if (m_nTopLine >= m_nFirstLine) m_nTopLine = m_nFirstLine;
        return TRUE;
    }
    if (!ViewBeginsFile()) SlideAndReset(0);
    ResetLines();
    AppendLines(DataStart(), 0, m_nVisibleLines);
    return TRUE;
}

BOOL CViewMode::ScrollToBottom() {
    // The last line goes on the last fully visible row; the visible count includes a partial row.
    auto topForEnd = [this]() {
        LONGLONG nTop = static_cast<LONGLONG>(m_nLastLine) - m_nVisibleLines + 1;
        if (nTop + 1 < m_nLastLine) ++nTop;
        if (nTop < m_nFirstLine) nTop = m_nFirstLine;
        if (nTop > m_nLastLine) nTop = m_nLastLine;
        return static_cast<UINT>(nTop);
    };
    auto fillFromEnd = [&]() {
        ResetLines();
        if (PrependLines(ViewEnd(), static_cast<int>(2 * m_nVisibleLines)) == 0) return TRUE;
        m_nTopLine = topForEnd();
        return TRUE;
    };

    if (ViewEndsFile()) {
        const LONGLONG nLastVisible = static_cast<LONGLONG>(m_nTopLine) + m_nVisibleLines - 1;
        const LONGLONG nBottom = nLastVisible < m_nLastLine ? nLastVisible : m_nLastLine;
        if (Row(nBottom).wFlags & LF_LASTLINE) return FALSE;
        if (Row(m_nLastLine).wFlags & LF_LASTLINE) {
            m_nTopLine = topForEnd();
            return TRUE;
        }
        return fillFromEnd();
    }
    if (!IsFileOpen()) return FALSE;
    const LONGLONG nStart = m_pFile->FileSize() < m_pFile->WindowSize()
                                ? 0
                                : m_pFile->FileSize() - m_pFile->WindowSize() / 2;
    if (!SlideAndReset(nStart)) return FALSE;
    return fillFromEnd();
}

namespace {
// A page is one line less than the screen, so that one line stays in sight.
BOOL MovePage(CViewMode& mode, BOOL (CViewMode::*pfnMove)()) {
    BOOL bMoved = FALSE;
    for (UINT i = 1; i < mode.VisibleLines(); ++i)
        if ((mode.*pfnMove)()) bMoved = TRUE;
    return bMoved;
}
}  // namespace

BOOL CViewMode::PageUp() { return MovePage(*this, &CViewMode::LineUp); }

BOOL CViewMode::PageDown() { return MovePage(*this, &CViewMode::LineDown); }

BOOL CViewMode::LineUp() {
    if (m_nTopLine != 0 && m_nTopLine != m_nFirstLine) {
        if (m_nFirstLine < m_nTopLine) --m_nTopLine;
        return TRUE;
    }
    if (Row(m_nTopLine).wFlags & LF_FIRSTLINE) return FALSE;
    if (LoadLinesBefore(nullptr, m_nTopLine, static_cast<int>(2 * m_nVisibleLines), FALSE) ==
        LINES_NOT_FOUND)
        return FALSE;
    // A slide that lost the top row's own line leaves only the lines before it, above the old
    // top: the last of them becomes the top, or the screen would show empty rows.
    if (m_nTopLine < m_nFirstLine) m_nTopLine = m_nLastLine;
    else if (m_nFirstLine < m_nTopLine) --m_nTopLine;
    return TRUE;
}

BOOL CViewMode::LineDown() {
    if (m_nLastLine == 0 || m_nTopLine >= m_nLastLine) return FALSE;
    const LONGLONG nBelowTop = static_cast<LONGLONG>(m_nLastLine) - m_nTopLine;
    const LONGLONG nLastRow = static_cast<LONGLONG>(m_nVisibleLines) - 1;
    if (nBelowTop > nLastRow) {
        ++m_nTopLine;
        return TRUE;
    }
    if (Row(m_nLastLine).wFlags & LF_LASTLINE) {
        if (nBelowTop != nLastRow) return FALSE;
        ++m_nTopLine;
        return TRUE;
    }
    const UINT nLoaded = LoadLines(nullptr, m_nTopLine + 1, m_nVisibleLines + m_nVisibleLines / 2);
    if (nLoaded == LINES_NOT_FOUND) return FALSE;
    // 0: a fresh view was rebuilt from its first line, which is now the top row.
    if (nLoaded != 0 && m_nTopLine < m_nLastLine) ++m_nTopLine;
    return TRUE;
}

BOOL CViewMode::ScrollToThumb(UINT nPos) {
    const UINT nRange = m_nScrollRange;
    if (nRange == 0 || !m_pFile) return FALSE;  // no vertical bar: nothing to map the box to
    const LONGLONG nSize = m_pFile->FileSize();
    const LONGLONG nP = ScrollMapping::PositionForThumb(nPos, nSize, nRange);
    if (nP == 0) return ScrollToTop();

    const bool bLowerHalf = nPos < nRange / 2;
    const bool bInView = ByteAt(nP) != nullptr;
    if (bInView) {
        ResetLines();
    } else {
        LONGLONG nStart;
        if (bLowerHalf) {
            nStart = nP - m_pFile->WindowSize() / 4;
            if (nStart < 0) nStart = 0;
        } else {
            nStart = OffsetOf(nP > nSize ? nSize : nP);
        }
        if (!SlideAndReset(nStart)) return FALSE;
    }
    const BYTE* p = ByteAt(nP);
    if (!p) return FALSE;
    const BYTE* s = JumpRowStart(p);

    const UINT nVisible = m_nVisibleLines;
    UINT nResult;
    if (bLowerHalf) {
        nResult = bInView ? LoadLines(s, 0, 2 * nVisible) : AppendAfterSlide(s, nVisible);
        if (nResult != LINES_NOT_FOUND && IsWrapping()) return JumpWrapped(nP);
    } else {
        if (nP == nSize) s = ViewEnd();
        nResult = LoadLinesBefore(s, 0, static_cast<int>(nVisible), FALSE);
        if (m_nTopLine < m_nFirstLine) m_nTopLine = m_nFirstLine;
    }
    return nResult != LINES_NOT_FOUND;
}

BOOL CViewMode::ScrollToPosition(LONGLONG nPos) {
    const BYTE* p = ByteAt(nPos);
    ResetLines();
    if (!p) {
        if (!SlideAndReset(OffsetOf(nPos))) return FALSE;
        p = ByteAt(nPos);
        if (!p) p = DataStart();
        if (!p) return FALSE;
    }
    const BYTE* s = JumpRowStart(p);
    if (AppendLines(s, 0, 2 * m_nVisibleLines) != LINES_NOT_FOUND) return IsWrapping() ? JumpWrapped(nPos) : TRUE;
    // The lines ran past the view: slide to the first of them and fill again.
    const BYTE* q = SlideToRow(s, 0);
    if (AppendAfterSlide(q, 2 * m_nVisibleLines) == LINES_NOT_FOUND) return FALSE;
    return IsWrapping() ? JumpWrapped(nPos) : TRUE;
}
