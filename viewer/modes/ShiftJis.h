#pragma once
// Character steps in Shift-JIS (code page 932) text. A lead byte (81..9F, E0..FC) and the
// trail byte after it (40..7E, 80..FC) are one character; a lead without a trail after it, at
// the end of the data included, and every other byte (ASCII, half-width katakana A1..DF) is a
// character of one byte.
//
// Going backwards: a byte that is no lead byte is followed by a character boundary wherever it
// stands (it is either a character of its own or the trail that ends one), so only a run of
// lead bytes leaves the boundaries open, and only its start is needed to settle them.

#include <windows.h>

class ShiftJis {
public:
    static bool IsLead(BYTE b) noexcept { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    static bool IsTrail(BYTE b) noexcept { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

    // Bytes of the character that starts at p: 2 for a lead with its trail before pEnd, else 1;
    // 0 at or past pEnd.
    static UINT CharLength(const BYTE* p, const BYTE* pEnd) noexcept;
    // The start of the character that holds the byte at p (pData <= p <= pEnd; p itself at
    // pEnd). pData is a boundary; it is only relied on when every byte from it up to p is a
    // lead byte, since the byte after any other byte starts a character.
    static const BYTE* CharStart(const BYTE* pData, const BYTE* p, const BYTE* pEnd) noexcept;
    // Where a row that would end at pCut (pStart < pCut <= pEnd, pStart a boundary) ends instead
    // so that it ends on a character boundary: pCut, or the start of the character that spans
    // it; a row of that one character only is cut after it instead, so that every row holds
    // something.
    static const BYTE* CutBefore(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept;
    // The first character boundary at or after pCut (pStart <= pCut <= pEnd, pStart a boundary).
    static const BYTE* CutAfter(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept;
    // The first place at or after p that is a boundary whatever the unseen bytes before p are:
    // p when its byte cannot be a trail, else the place after the first byte that is no lead;
    // pEnd when no such place comes before it.
    static const BYTE* FirstSureBoundary(const BYTE* p, const BYTE* pEnd) noexcept;
};
