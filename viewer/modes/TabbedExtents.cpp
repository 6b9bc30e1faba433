#include "viewer/modes/TabbedExtents.h"

#include <climits>
#include <string>

#include "framework/CDC.h"

namespace {

// A font of absurd size must not turn a place negative.
inline int Clamp(LONGLONG n) noexcept {
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

template <class Char>
int EndOfText(const CDC& dc, const Char* psz, int nCount, int nStart) {
    if (!psz || nCount <= 0) return nStart;
    const int nTabWidth = TabbedExtents::DefaultTabWidth(dc);
    int nPlace = nStart;
    int i = 0;
    while (i < nCount) {
        if (psz[i] == '\t') {
            nPlace = TabbedExtents::NextTabStop(nPlace, nTabWidth);
            ++i;
            continue;
        }
        int j = i;
        while (j < nCount && psz[j] != '\t') ++j;
        nPlace = Clamp(static_cast<LONGLONG>(nPlace) + dc.GetTextExtent(psz + i, j - i).cx);
        i = j;
    }
    return nPlace;
}

template <class Char>
bool HasTab(const Char* psz, int nCount) {
    return nCount > 0 && std::char_traits<Char>::find(psz, static_cast<size_t>(nCount), Char('\t'));
}

template <class Char>
int OutputText(CDC& dc, int x, int y, const Char* psz, int nCount) {
    if (!HasTab(psz, nCount)) {
        // The same pixels, and an extent exact in 32 bits.
        dc.TextOut(x, y, psz, nCount);
        return dc.GetTextExtent(psz, nCount).cx;
    }
    const CSize sz = dc.TabbedTextOut(x, y, psz, nCount, 0, nullptr, 0);
    // Only a piece that could be 32,768 pixels wide can have wrapped: measuring every piece
    // again would double the text work of each selected row (a drag repaints at every move).
    TEXTMETRICA tm = {};
    if (dc.GetTextMetrics(&tm)) {
        const LONGLONG nCell = tm.tmMaxCharWidth > 8LL * tm.tmAveCharWidth ? tm.tmMaxCharWidth
                                                                           : 8LL * tm.tmAveCharWidth;
        if (nCell * nCount < 0x8000) return sz.cx;
    }
    return TabbedExtents::RestoreHighBits(static_cast<UINT>(sz.cx), EndOfText(dc, psz, nCount, x) - x);
}

template <class Char>
void OutputWholeRow(CDC& dc, int x, int y, const Char* psz, int nCount, int nTabOrigin) {
    if (HasTab(psz, nCount)) dc.TabbedTextOut(x, y, psz, nCount, 0, nullptr, nTabOrigin);
    else dc.TextOut(x, y, psz, nCount);
}

}  // namespace

int TabbedExtents::DefaultTabWidth(const CDC& dc) {
    TEXTMETRICA tm = {};
    if (!dc.GetTextMetrics(&tm)) return 1;
    const LONGLONG n = 8LL * tm.tmAveCharWidth;
    return n < 1 ? 1 : Clamp(n);
}

int TabbedExtents::NextTabStop(int nPlace, int nTabWidth) noexcept {
    const LONGLONG w = nTabWidth < 1 ? 1 : nTabWidth;
    LONGLONG nStops = nPlace / w;
    if (nPlace < 0 && nPlace % w != 0) --nStops;  // floor, so a stop is always ahead
    return Clamp((nStops + 1) * w);
}

int TabbedExtents::RestoreHighBits(UINT nLow16, int nExact) noexcept {
    const LONGLONG nLow = nLow16 & 0xFFFF;
    // The number of wraps that brings the system's width nearest to ours; a width is never
    // negative, so the system's own value is the least.
    const LONGLONG nDiff = nExact - nLow + 0x8000;
    const LONGLONG nWraps = nDiff > 0 ? nDiff / 0x10000 : 0;
    return Clamp(nLow + nWraps * 0x10000);
}

int TabbedExtents::FirstEndingPast(LONGLONG nPlace) const noexcept {
    for (int i = 1; i <= m_nCount; ++i)
        if (m_ends[i] > nPlace) return i - 1;
    return m_nCount;
}

int TabbedExtents::Measure(const CDC& dc, const char* psz, int nCount, int nStart, bool bExpandTabs) {
    return MeasureText(dc, psz, nCount, nStart, bExpandTabs);
}

int TabbedExtents::Measure(const CDC& dc, const WCHAR* psz, int nCount, int nStart, bool bExpandTabs) {
    return MeasureText(dc, psz, nCount, nStart, bExpandTabs);
}

template <class Char>
int TabbedExtents::MeasureText(const CDC& dc, const Char* psz, int nCount, int nStart, bool bExpandTabs) {
    const int n = !psz || nCount < 0 ? 0 : nCount > kMaxChars ? kMaxChars : nCount;
    const int nTabWidth = bExpandTabs ? DefaultTabWidth(dc) : 1;
    m_ends[0] = nStart;
    int i = 0;
    while (i < n) {
        if (bExpandTabs && psz[i] == '\t') {
            m_ends[i + 1] = NextTabStop(m_ends[i], nTabWidth);
            ++i;
            continue;
        }
        int j = i;
        while (j < n && !(bExpandTabs && psz[j] == '\t')) ++j;
        // The system writes the run's prefix extents straight into the table.
        int* pDx = m_ends + i + 1;
        const LONGLONG nBase = m_ends[i];
        if (!dc.GetTextExtentExPoint(psz + i, j - i, 0, nullptr, pDx, nullptr)) {
            for (int k = 0; k < j - i; ++k) pDx[k] = 0;
        }
        for (int k = 0; k < j - i; ++k) pDx[k] = Clamp(nBase + pDx[k]);
        i = j;
    }
    m_nCount = n;
    return n;
}

int TabbedExtents::EndOf(const CDC& dc, const char* psz, int nCount, int nStart) {
    return EndOfText(dc, psz, nCount, nStart);
}

int TabbedExtents::EndOf(const CDC& dc, const WCHAR* psz, int nCount, int nStart) {
    return EndOfText(dc, psz, nCount, nStart);
}

int TabbedExtents::OutputPiece(CDC& dc, int x, int y, const char* psz, int nCount) {
    return OutputText(dc, x, y, psz, nCount);
}

int TabbedExtents::OutputPieceW(CDC& dc, int x, int y, const WCHAR* psz, int nCount) {
    return OutputText(dc, x, y, psz, nCount);
}

void TabbedExtents::OutputRow(CDC& dc, int x, int y, const char* psz, int nCount, int nTabOrigin) {
    OutputWholeRow(dc, x, y, psz, nCount, nTabOrigin);
}

void TabbedExtents::OutputRow(CDC& dc, int x, int y, const WCHAR* psz, int nCount, int nTabOrigin) {
    OutputWholeRow(dc, x, y, psz, nCount, nTabOrigin);
}
