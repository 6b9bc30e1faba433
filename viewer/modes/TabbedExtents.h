#pragma once
// Widths of text as the tab-expanding text output lays it out with the default tab stops,
// exact in 32 bits. The system's tabbed extents come packed into 16 bits, which wraps on a
// long line in a large font; text runs between tabs are measured here with the 32-bit
// extents and each tab is expanded by the system's rule: to the next multiple of eight
// average character widths after the current place, counted from the tab origin.
//
// All places are pixels from the tab origin; the text starts at nStart (>= 0).

#include <windows.h>

class CDC;

class TabbedExtents {
public:
    static constexpr int kMaxChars = 2048;

    TabbedExtents() = default;
    TabbedExtents(const TabbedExtents&) = delete;
    TabbedExtents& operator=(const TabbedExtents&) = delete;

    // Measures the first nCount characters (at most kMaxChars) in one pass; with bExpandTabs
    // false a tab is a plain character of the font. Answers the number measured.
    int Measure(const CDC& dc, const char* psz, int nCount, int nStart, bool bExpandTabs);
    // The same for UTF-16 units, each unit one entry (a surrogate pair is two).
    int Measure(const CDC& dc, const WCHAR* psz, int nCount, int nStart, bool bExpandTabs);
    int Count() const noexcept { return m_nCount; }
    // Place just after the first i measured characters (i = 0..Count()).
    int End(int i) const noexcept { return m_ends[i]; }
    // Width of the first i measured characters.
    int Width(int i) const noexcept { return m_ends[i] - m_ends[0]; }
    // Index of the first measured character that ends past nPlace, or Count() if none does.
    int FirstEndingPast(LONGLONG nPlace) const noexcept;

    // Place just after nCount characters of any length, tabs expanded, without a table.
    static int EndOf(const CDC& dc, const char* psz, int nCount, int nStart);
    static int EndOf(const CDC& dc, const WCHAR* psz, int nCount, int nStart);
    // Pixels between default tab stops on dc's font (at least 1).
    static int DefaultTabWidth(const CDC& dc);
    static int NextTabStop(int nPlace, int nTabWidth) noexcept;
    // A width that the system packed into 16 bits (nLow16) restored with the high bits of our
    // own exact measure of the same text: the system's low bits say what it drew, ours
    // say how many times it wrapped.
    static int RestoreHighBits(UINT nLow16, int nExact) noexcept;
    // Draws a piece of a row with the default tab stops counted from 0 and answers how far
    // it reaches, exact even where the system's 16-bit answer wraps: a piece wider than
    // 65,535 pixels must not bring the next one back on screen.
    static int OutputPiece(CDC& dc, int x, int y, const char* psz, int nCount);
    static int OutputPieceW(CDC& dc, int x, int y, const WCHAR* psz, int nCount);
    // Draws a whole row as the system's tabbed text output does, its tabs expanded from
    // nTabOrigin. Text without a tab leaves the same pixels through the plain text output,
    // which does not measure the text and read the font's metrics first as the tabbed one
    // does: that measuring costs half as much as the drawing.
    static void OutputRow(CDC& dc, int x, int y, const char* psz, int nCount, int nTabOrigin);
    static void OutputRow(CDC& dc, int x, int y, const WCHAR* psz, int nCount, int nTabOrigin);

private:
    template <class Char>
    int MeasureText(const CDC& dc, const Char* psz, int nCount, int nStart, bool bExpandTabs);

    int m_nCount = 0;
    int m_ends[kMaxChars + 1] = {};
};
