#pragma once
// Where wrapped rows break, window-free. A row holds whole characters: what an encoding calls
// one character (a surrogate pair, a UTF-8 sequence, a double-byte pair) is never cut. A row
// that does not fit ends after its last blank within the width; blanks that pass the edge
// stay on the row, invisible, so that the next row starts with a word; a row without such a
// blank ends before the first character that passes the width. Every row holds at least one
// character, however narrow the window.

#include <windows.h>

#include "viewer/modes/RowWidths.h"

class RowBreak {
public:
    // Space, tab and the ideographic space.
    static bool IsBlank(UINT ch) noexcept { return ch == 0x20 || ch == 0x09 || ch == 0x3000; }

    // The end of the row that begins at pStart of the line text [pStart, pLineEnd): pLineEnd
    // when the rest fits nWidth pixels. step(p, pEnd, &ch) answers the bytes (1..pEnd - p) of
    // the character at p and puts its code point in ch. *ppPast (when given) is the character
    // that passed the width, or pLineEnd.
    template <class Step>
    static const BYTE* End(const BYTE* pStart, const BYTE* pLineEnd, Step step, RowWidths& widths, int nWidth,
                           const BYTE** ppPast = nullptr) {
        if (ppPast) *ppPast = pLineEnd;
        int x = 0;
        const BYTE* pAfterBlank = nullptr;
        bool bText = false;  // blanks before the row's first word are no place to break
        const int nTab = widths.TabWidth() > 0 ? widths.TabWidth() : 1;
        for (const BYTE* p = pStart; p < pLineEnd;) {
            UINT ch = 0;
            UINT n = step(p, pLineEnd, &ch);
            if (n == 0 || n > static_cast<UINT>(pLineEnd - p)) n = static_cast<UINT>(pLineEnd - p);
            const int w = ch == 0x09 ? nTab - x % nTab : widths.CharWidth(ch);
            if (p != pStart && x + (w > 0 ? w : 0) > nWidth) {
                if (ppPast) *ppPast = p;
                if (IsBlank(ch)) return SkipBlanks(p, pLineEnd, step);
                return pAfterBlank ? pAfterBlank : p;
            }
            x += w > 0 ? w : 0;
            p += n;
            if (!IsBlank(ch)) bText = true;
            else if (bText) pAfterBlank = p;
        }
        return pLineEnd;
    }

    // The start of the last row that begins before pEnd when the line [pLineStart, ...) is
    // wrapped from pLineStart; that row ends at pEnd.
    template <class Step>
    static const BYTE* LastRowStart(const BYTE* pLineStart, const BYTE* pEnd, Step step, RowWidths& widths,
                                    int nWidth) {
        const BYTE* s = pLineStart;
        for (;;) {
            const BYTE* e = End(s, pEnd, step, widths, nWidth);
            if (e >= pEnd || e <= s) return s;
            s = e;
        }
    }

private:
    template <class Step>
    static const BYTE* SkipBlanks(const BYTE* p, const BYTE* pLineEnd, Step step) {
        while (p < pLineEnd) {
            UINT ch = 0;
            UINT n = step(p, pLineEnd, &ch);
            if (n == 0 || n > static_cast<UINT>(pLineEnd - p)) n = static_cast<UINT>(pLineEnd - p);
            if (!IsBlank(ch)) break;
            p += n;
        }
        return p;
    }
};
