#include "viewer/modes/CViewMode.h"

#include <cstring>

#include "fileaccess/CFileWindow.h"
#include "framework/CWnd.h"

namespace {

constexpr UINT NOT_FOUND = 0xFFFFFFFF;
const LINEINFO kEmptyRow = {};

inline UINT_PTR Addr(const BYTE* p) { return reinterpret_cast<UINT_PTR>(p); }

// A row index computed from a count or a point may lie outside the table; such a row is empty.
inline const LINEINFO& RowAt(const LINEINFO (&lines)[MAX_LINES], LONGLONG i) {
    return (i >= 0 && i < static_cast<LONGLONG>(MAX_LINES)) ? lines[i] : kEmptyRow;
}

// Positions are offsets + 1: a slide that must show the byte of position P starts at P - 1,
// else the byte falls just before a view that begins on a granularity boundary.
inline LONGLONG OffsetOf(LONGLONG nPos) { return nPos > 0 ? nPos - 1 : 0; }

}  // namespace

CViewMode::CViewMode(CWnd* pCtrl, CFileWindow* pFile)
    : m_pFont(nullptr),
      m_crText(0x000000),
      m_crBack(0xC0C0C0),
      m_crSelText(0xFFFFFF),
      m_crSelBack(0x000000),
      m_pCtrl(pCtrl),
      m_pFile(pFile),
      m_nVisibleLines(0),
      m_lines(),
      m_nLastLine(0),
      m_nFirstLine(0),
      m_nTopLine(0),
      m_nScrollRange(100),
      m_nLineHeight(0),
      m_nSelStart(0),
      m_nSelEnd(0),
      m_pSelText(nullptr),
      m_nLeftMargin(5),
      m_nHitMargin(5) {}

// Released with delete[]: the selection export allocates it with new[].
CViewMode::~CViewMode() { delete[] m_pSelText; }

// Without a view (no file, or a failed slide) no address has a position and no position an
// address: the stale start and length copies must not turn NULL into a wild pointer.
LONGLONG CViewMode::DataToPos(const BYTE* p) const {
    if (!m_pFile || !m_pFile->m_pView || !p) return -1;
    const UINT_PTR base = Addr(m_pFile->m_pView);
    if (Addr(p) < base || Addr(p) - base > m_pFile->m_dwViewLength) return -1;
    return m_pFile->m_nViewStart + static_cast<LONGLONG>(Addr(p) - base) + 1;
}

const BYTE* CViewMode::PosToData(LONGLONG n) const {
    if (!m_pFile || !m_pFile->m_pView) return nullptr;
    const LONGLONG nOffset = n - m_pFile->m_nViewStart - 1;
    if (nOffset < 0 || nOffset > static_cast<LONGLONG>(m_pFile->m_dwViewLength)) return nullptr;
    return m_pFile->m_pView + nOffset;
}

const BYTE* CViewMode::DataStart() const {
    if (!m_pFile || !m_pFile->m_pView) return nullptr;
    return m_pFile->m_nViewStart == 0 ? m_pFile->m_pView + m_pFile->m_wBomSize : m_pFile->m_pView;
}

const BYTE* CViewMode::ViewEnd() const {
    if (!m_pFile || !m_pFile->m_pView) return nullptr;
    return m_pFile->m_pView + m_pFile->m_dwViewLength;
}

BOOL CViewMode::ViewBeginsFile() const { return m_pFile && m_pFile->m_nViewStart == 0; }

BOOL CViewMode::ViewEndsFile() const {
    return m_pFile && m_pFile->m_nViewStart + m_pFile->m_dwViewLength == m_pFile->m_nFileSize;
}

BOOL CViewMode::IsFileOpen() const { return m_pFile && m_pFile->m_mmf.m_bAcquired; }

// ---- colours ----

void CViewMode::SetColors(COLORREF crText, COLORREF crBack, COLORREF crSelText,
                          COLORREF crSelBack) {
    if (crText != 0xFFFFFFFF) m_crText = crText;
    if (crBack != 0xFFFFFFFF) m_crBack = crBack;
    if (crSelText != 0xFFFFFFFF) m_crSelText = crSelText;
    if (crSelBack != 0xFFFFFFFF) m_crSelBack = crSelBack;
}

COLORREF CViewMode::GetColor(UINT nIndex) const {
    switch (nIndex) {
    case 1: return m_crText;
    case 2: return m_crBack;
    case 3: return m_crSelText;
    case 4: return m_crSelBack;
    default: return 0xFFFFFFFF;
    }
}

// ---- scroll bars ----

BOOL CViewMode::SetScrollRanges() {
    if (!m_pCtrl) return FALSE;
    m_pCtrl->SetScrollRange(SB_HORZ, 0, 150, TRUE);

    const LONGLONG nFileSize = m_pFile ? m_pFile->m_nFileSize : 0;
    const UINT nSizeRange = nFileSize > 0xA00000 ? 10000 : 1000;
    UINT nRange = nSizeRange;
    if (m_nLastLine - m_nFirstLine <= m_nVisibleLines &&
        (RowAt(m_lines, m_nLastLine).wFlags & LF_LASTLINE) &&
        (RowAt(m_lines, m_nTopLine).wFlags & LF_FIRSTLINE))
        nRange = 0;  // the whole file is on screen: no vertical bar

    m_nScrollRange = nRange;
    m_pCtrl->SetScrollRange(SB_VERT, 0, static_cast<int>(nRange), TRUE);
    return TRUE;
}

// In the first half of the file the box follows the top line, in the second half the end of
// the bottom line, so that both ends of the range are reachable.
BOOL CViewMode::UpdateScrollPos() {
    if (!m_pCtrl || m_nFirstLine == m_nLastLine) return FALSE;

    const LONGLONG nLastVisible = static_cast<LONGLONG>(m_nTopLine) + m_nVisibleLines - 1;
    const LONGLONG nBottom = nLastVisible < m_nLastLine ? nLastVisible : m_nLastLine;
    const UINT nRange = m_nScrollRange;
    UINT nPos;
    if (RowAt(m_lines, m_nTopLine).wFlags & LF_FIRSTLINE) {
        nPos = 0;
    } else if (nLastVisible >= m_nLastLine && (RowAt(m_lines, m_nLastLine).wFlags & LF_LASTLINE)) {
        nPos = nRange;
    } else {
        const LONGLONG nFileSize = m_pFile ? m_pFile->m_nFileSize : 0;
        const LINEINFO& bottom = RowAt(m_lines, nBottom);
        const LONGLONG nBottomPos = DataToPos(bottom.pStart);
        LONGLONG nP = nBottomPos >= nFileSize / 2 ? nBottomPos + bottom.nLength
                                                  : DataToPos(RowAt(m_lines, m_nTopLine).pStart);
        if (nP < 1) nP = 1;  // also a row that is not in the view (-1)
        double dPos;
        if ((static_cast<ULONGLONG>(nP) >> 32) > 0xFFFFF) {
            const double dScale = nRange / (nFileSize * 0.0001);
            dPos = dScale * static_cast<double>(nP / 10000) + 0.5;
        } else {
            dPos = nRange / (static_cast<double>(nFileSize) / static_cast<double>(nP)) + 0.5;
        }
        // Written so that an infinite or NaN quotient (no file size) lands on the range too.
        nPos = dPos >= 0.0 && dPos < static_cast<double>(nRange) ? static_cast<UINT>(dPos) : nRange;
    }
    if (nPos > nRange) nPos = nRange;

    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = static_cast<int>(nPos);
    m_pCtrl->SetScrollInfo(SB_VERT, &si, TRUE);
    return TRUE;
}

// ---- mouse selection ----

const BYTE* CViewMode::PointToData(CPoint& pt) {
    if (!m_pCtrl) return nullptr;
    if (pt.y < 0) pt.y = 0;
    if (m_nLineHeight == 0) return nullptr;
    const ULONGLONG nRow = static_cast<UINT>(pt.y) / m_nLineHeight + static_cast<ULONGLONG>(m_nTopLine);
    if (nRow >= MAX_LINES) return nullptr;  // beyond the table: an empty row
    return HitTest(static_cast<UINT>(nRow), pt.x);
}

void CViewMode::BeginSelection(CPoint& pt) {
    const BYTE* p = PointToData(pt);
    if (!p) return;
    m_nSelStart = m_nSelEnd = DataToPos(p);
}

// The press point stays the end of the selection while the mouse is before it.
void CViewMode::ExtendSelection(CPoint& pt) {
    const BYTE* p = PointToData(pt);
    if (!p) return;
    const LONGLONG n = DataToPos(p);
    if (n > m_nSelStart) {
        m_nSelEnd = n;
    } else if (n < m_nSelStart) {
        if (m_nSelEnd == 0) m_nSelEnd = m_nSelStart;
        m_nSelStart = n;
    }
    if (m_nSelEnd == m_nSelStart) m_nSelEnd = 0;
}

void CViewMode::EndSelection(CPoint& pt) {
    const BYTE* p = PointToData(pt);
    if (!p) return;
    if ((DataToPos(p) == m_nSelStart && m_nSelStart == m_nSelEnd) || m_nSelEnd == 0)
        m_nSelStart = m_nSelEnd = 0;
}

BOOL CViewMode::HasSelection() const { return m_nSelEnd != 0 && m_nSelStart >= 0; }

BOOL CViewMode::IntersectsSelection(const BYTE* pFirst, const BYTE* pEnd) const {
    return m_nSelEnd > DataToPos(pFirst) && m_nSelStart <= DataToPos(pEnd);
}

BOOL CViewMode::SetSelection(LONGLONG nStart, LONGLONG nEnd) {
    const LONGLONG nFileSize = m_pFile ? m_pFile->m_nFileSize : 0;
    if (nStart < 0 || nStart >= nFileSize) {
        m_nSelStart = m_nSelEnd = 0;
        return FALSE;
    }
    m_nSelStart = nStart + 1;
    if (nEnd == -1) {
        m_nSelEnd = nFileSize + 1;
        return TRUE;
    }
    if (nEnd > nFileSize) {
        m_nSelStart = m_nSelEnd = 0;
        return FALSE;
    }
    m_nSelEnd = nEnd + 1;
    return TRUE;
}

// ---- line table ----

void CViewMode::ResetLines() {
    std::memset(m_lines, 0, sizeof(m_lines));
    m_nTopLine = m_nLastLine = m_nFirstLine = 0;
}

BOOL CViewMode::ShiftRowsDown(UINT n) {
    // A single row moves too: left in row 0 it would count as an empty table and be lost.
    if (m_nFirstLine > m_nLastLine || !RowAt(m_lines, m_nFirstLine).pStart) return TRUE;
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
    const BYTE* pDataStart = DataStart();
    const BYTE* pViewEnd = ViewEnd();
    for (ULONGLONG i = nIndex; i <= nEndRow && i < MAX_LINES; ++i) {
        LINEINFO& row = m_lines[i];
        if (row.pStart) continue;
        const BYTE* p = i == 0 ? pStart : m_lines[i - 1].pNext;
        if (!p) return NOT_FOUND;  // the line before ended at the view end
        if (Addr(p) >= Addr(pViewEnd)) return nIndex;

        UINT nLength = 0;
        const BYTE* pNext = FindNextLine(p, &nLength);
        if (pNext == LINE_BEYOND_VIEW) return NOT_FOUND;

        const bool bAtViewEnd = Addr(pNext) >= Addr(pViewEnd);
        row.pStart = p;
        row.pNext = pNext;
        row.nLength = nLength;
        row.wFlags = 0;
        if (p == pDataStart) {
            row.wFlags = ViewBeginsFile() ? (LF_VIEWSTART | LF_FIRSTLINE) : LF_VIEWSTART;
        } else if (bAtViewEnd) {
            row.wFlags = ViewEndsFile() ? (LF_VIEWEND | LF_LASTLINE) : LF_VIEWEND;
            row.pNext = nullptr;
        }
        m_nLastLine = static_cast<UINT>(i);
        if (m_nFirstLine > nIndex) m_nFirstLine = nIndex;
        if (bAtViewEnd) return nIndex;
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
    const BYTE* pViewEnd = ViewEnd();
    const BYTE* h = pBefore;
    for (int k = 0; k < n; ++k) {
        if (Addr(h) <= Addr(pDataStart)) {
            if (ViewBeginsFile()) break;  // the start of the file is reached
            return -1;
        }
        if (m_nFirstLine == 0) break;  // no room left above
        UINT nLength = 0;
        const BYTE* s = FindLineBefore(h, &nLength);
        if (s == LINE_BEYOND_VIEW) return -1;

        LINEINFO& row = m_lines[--m_nFirstLine];
        row.pStart = s;
        row.pNext = h;
        row.nLength = nLength;
        row.wFlags = 0;
        if (s == pDataStart) {
            row.wFlags = ViewBeginsFile() ? (LF_VIEWSTART | LF_FIRSTLINE) : LF_VIEWSTART;
        } else if (h == pViewEnd) {
            row.wFlags = ViewEndsFile() ? (LF_VIEWEND | LF_LASTLINE) : LF_VIEWEND;
            row.pNext = nullptr;
        }
        h = s;
    }
    return 1;
}

const BYTE* CViewMode::SlideToRow(const BYTE* p, UINT nIndex) {
    if (!p || nIndex < m_nFirstLine || nIndex > m_nLastLine) return nullptr;
    const LONGLONG nP = DataToPos(p);
    const LONGLONG nQ = DataToPos(RowAt(m_lines, nIndex).pStart);
    if (!IsFileOpen()) return nullptr;
    if (!m_pFile->SlideTo(OffsetOf(nP))) {
        ResetLines();
        return nullptr;
    }
    ResetLines();
    return PosToData(nQ);
}

const BYTE* CViewMode::SlideAround(const BYTE* p) {
    const LONGLONG nP = DataToPos(p);
    if (!IsFileOpen()) return nullptr;
    // Half a window before p, or the start of the file when p is that near it. Choosing 0 by
    // where the current view starts instead could leave p beyond the new view.
    LONGLONG nStart = nP - m_pFile->m_dwWindowSize / 2;
    if (nStart < 0) nStart = 0;
    if (!m_pFile->SlideTo(nStart)) {
        ResetLines();
        return nullptr;
    }
    ResetLines();
    return PosToData(nP);
}

UINT CViewMode::LoadLines(const BYTE* pStart, UINT nIndex, UINT nCount) {
    if (nCount == 0) nCount = m_nVisibleLines;
    if (!pStart && m_nLastLine == 0) pStart = DataStart();
    if (static_cast<LONGLONG>(nIndex) + nCount - 1 <= m_nLastLine) return nIndex;
    // AppendLines makes room by dropping the rows above the top; the row asked for moves up
    // with the others, and the slide below must look for it where it now is.
    const bool bShifts = static_cast<ULONGLONG>(nIndex) + nCount + 1 > MAX_LINES;
    const UINT nRow = !bShifts ? nIndex : (nIndex >= m_nTopLine ? nIndex - m_nTopLine : 0);
    if (AppendLines(pStart, nIndex, nCount) != NOT_FOUND) return nIndex;

    // The view ran out.
    if (!pStart) pStart = RowAt(m_lines, m_nFirstLine).pStart;
    const BYTE* q = SlideToRow(pStart, nRow);
    if (q) return AppendLines(q, 0, nCount) == NOT_FOUND ? NOT_FOUND : nIndex;

    ResetLines();
    if (!IsFileOpen()) return NOT_FOUND;
    if (!m_pFile->SlideTo(m_pFile->m_nViewStart)) return NOT_FOUND;
    if (AppendLines(DataStart(), 0, m_nVisibleLines) == NOT_FOUND) {
        ResetLines();
        return NOT_FOUND;
    }
    return 0;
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
    if (bRetried) return NOT_FOUND;
    const BYTE* q = SlideAround(pBefore);
    if (!q) return NOT_FOUND;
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
    if ((RowAt(m_lines, m_nFirstLine).wFlags & LF_VIEWSTART) && ViewBeginsFile()) {
        if (m_nTopLine >= m_nFirstLine) m_nTopLine = m_nFirstLine;
        return TRUE;
    }
    if (!ViewBeginsFile() && IsFileOpen()) m_pFile->SlideTo(0);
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
        if (RowAt(m_lines, nBottom).wFlags & LF_LASTLINE) return FALSE;
        if (RowAt(m_lines, m_nLastLine).wFlags & LF_LASTLINE) {
            m_nTopLine = topForEnd();
            return TRUE;
        }
        return fillFromEnd();
    }
    if (!IsFileOpen()) return FALSE;
    const LONGLONG nStart = m_pFile->m_nFileSize < m_pFile->m_dwWindowSize
                                ? 0
                                : m_pFile->m_nFileSize - m_pFile->m_dwWindowSize / 2;
    if (!m_pFile->SlideTo(nStart)) {
        ResetLines();
        return FALSE;
    }
    return fillFromEnd();
}

namespace {
// A page is one line less than the screen, so that one line stays in sight.
BOOL MovePage(CViewMode& mode, BOOL (CViewMode::*pfnMove)()) {
    BOOL bMoved = FALSE;
    for (UINT i = 1; i < mode.m_nVisibleLines; ++i)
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
    if (RowAt(m_lines, m_nTopLine).wFlags & LF_FIRSTLINE) return FALSE;
    if (LoadLinesBefore(nullptr, m_nTopLine, static_cast<int>(2 * m_nVisibleLines), FALSE) ==
        NOT_FOUND)
        return FALSE;
    if (m_nFirstLine < m_nTopLine) --m_nTopLine;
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
    if (RowAt(m_lines, m_nLastLine).wFlags & LF_LASTLINE) {
        if (nBelowTop != nLastRow) return FALSE;
        ++m_nTopLine;
        return TRUE;
    }
    if (LoadLines(nullptr, m_nTopLine + 1, m_nVisibleLines + m_nVisibleLines / 2) == 0)
        return FALSE;
    ++m_nTopLine;
    return TRUE;
}

BOOL CViewMode::ScrollToThumb(UINT nPos) {
    const UINT nRange = m_nScrollRange;
    if (nRange == 0 || !m_pFile) return FALSE;  // no vertical bar: nothing to map the box to
    const LONGLONG nSize = m_pFile->m_nFileSize;
    LONGLONG nP;
    if (nPos >= nRange)
        nP = nSize;  // the end of the range is the last byte, whatever the rounding below
    else if ((static_cast<ULONGLONG>(nSize) >> 32) > 0xFFFFF)
        nP = (nSize / nRange) * nPos;
    else
        nP = static_cast<LONGLONG>(static_cast<double>(nSize) / nRange * nPos);
    if (nP == 0) return ScrollToTop();

    const bool bLowerHalf = nPos < nRange / 2;
    const UINT nVisible = m_nVisibleLines;
    auto fill = [&](const BYTE* s, bool bInView) {
        UINT nResult;
        if (bLowerHalf) {
            nResult = bInView ? LoadLines(s, 0, 2 * nVisible) : AppendLines(s, 0, nVisible);
        } else {
            if (nP == nSize) s = ViewEnd();
            nResult = LoadLinesBefore(s, 0, static_cast<int>(nVisible), FALSE);
            if (m_nTopLine < m_nFirstLine) m_nTopLine = m_nFirstLine;
        }
        return nResult != NOT_FOUND;
    };

    if (PosToData(nP)) {
        ResetLines();
        return fill(FindLineStart(PosToData(nP)), true);
    }

    LONGLONG nStart;
    if (bLowerHalf) {
        nStart = nP - m_pFile->m_dwWindowSize / 4;
        if (nStart < 0) nStart = 0;
    } else {
        nStart = OffsetOf(nP > nSize ? nSize : nP);
    }
    if (!IsFileOpen()) return FALSE;
    if (!m_pFile->SlideTo(nStart)) {
        ResetLines();
        return FALSE;
    }
    ResetLines();
    const BYTE* p = PosToData(nP);
    if (!p) return FALSE;
    return fill(FindLineStart(p), false);
}

BOOL CViewMode::ScrollToPosition(LONGLONG nPos) {
    const BYTE* p = PosToData(nPos);
    ResetLines();
    if (!p) {
        if (!IsFileOpen()) return FALSE;
        if (!m_pFile->SlideTo(OffsetOf(nPos))) {
            ResetLines();
            return FALSE;
        }
        p = PosToData(nPos);
        if (!p) p = DataStart();
        if (!p) return FALSE;
    }
    const BYTE* s = FindLineStart(p);
    if (AppendLines(s, m_nTopLine, 2 * m_nVisibleLines) != NOT_FOUND) return TRUE;
    const BYTE* q = SlideToRow(RowAt(m_lines, m_nTopLine).pStart, m_nTopLine);
    return AppendLines(q, 0, 2 * m_nVisibleLines) != NOT_FOUND;
}
