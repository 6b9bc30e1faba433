#pragma once
// UTF-8 decoding for display, hit testing and the clipboard. A byte that does not begin a
// well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF, a sequence cut short) is one character of its own, U+FFFD.

#include <windows.h>

class Utf8Text {
public:
    static constexpr WCHAR kReplacement = 0xFFFD;

    // Bytes of the character that starts at p (1..4, at most nAvail); its UTF-16 units in
    // pOut (room for 2) and their count in *pnUnits.
    static UINT DecodeOne(const BYTE* p, size_t nAvail, WCHAR* pOut, UINT* pnUnits) noexcept;
    // Decodes nBytes into at most nMax units; pCharStart[k] (when given) is the offset of the
    // byte that begins unit k's character, so a unit maps back to its place in the file.
    // A character whose units do not fit is left out whole. Answers the units written.
    static int Decode(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) noexcept;
    // The units nBytes decode to, without writing them.
    static size_t Utf16Length(const BYTE* p, size_t nBytes) noexcept;
    // Writes Utf16Length(p, nBytes) units to pOut.
    static void ToUtf16(const BYTE* p, size_t nBytes, WCHAR* pOut) noexcept;
    // Where a row that would end at pCut (pStart < pCut <= pEnd) ends instead so that it ends
    // on a character boundary: pCut, or the start of the well-formed character that spans it.
    static const BYTE* CutBefore(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept;
    // The first character boundary at or after pCut: the end of the well-formed character
    // that spans it (its lead at or after pStart), else pCut.
    static const BYTE* CutAfter(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept;
    // A boundary at or after p when the bytes before p cannot be seen: past the continuation
    // bytes p begins with, at most 3 of them (no character has more), so that none of a
    // character begun before p is shown as a character of its own.
    static const BYTE* SkipContinuation(const BYTE* p, const BYTE* pEnd) noexcept;
    // True when the nBytes are well-formed UTF-8 and hold a multi-byte sequence; a sequence
    // cut by the end counts as well-formed when bCutAllowed (the bytes go on in the file).
    static bool IsMultiByteText(const BYTE* p, size_t nBytes, bool bCutAllowed) noexcept;
};
