#pragma once
// How the visible characters of one row split around the selection, and their output one
// after another: before the selection in the normal colours, in it in the selection colours,
// after it in the normal colours again.

#include <windows.h>

class CDC;

class RowPieces {
public:
    // Draws nCount characters at (x, y) and answers how far x advances.
    using PieceOut = int (*)(CDC& dc, int x, int y, const char* psz, int nCount);
    using PieceOutW = int (*)(CDC& dc, int x, int y, const WCHAR* psz, int nCount);

    // nFirstPos and nEndPos: positions of the first visible character and of the end of the
    // row's text; nCount visible characters of nUnit bytes; the selection [nSelStart,
    // nSelEnd). FALSE: the row draws nothing. The three counts always add up to nCount, so
    // a malformed selection can never make a piece reach past the visible text.
    BOOL Split(LONGLONG nFirstPos, LONGLONG nEndPos, int nCount, int nUnit, LONGLONG nSelStart,
               LONGLONG nSelEnd) noexcept;

    // The same for nCount UTF-16 units of characters of any length: pCharStart[k] is the
    // byte offset from nFirstPos of the character unit k belongs to (never decreasing), and
    // nEndOffset that of the row's text end. A character is split from none of its units.
    BOOL SplitChars(LONGLONG nFirstPos, const WORD* pCharStart, int nCount, UINT nEndOffset,
                    LONGLONG nSelStart, LONGLONG nSelEnd) noexcept;

    // The selected piece is output even when empty; the others only when they hold text.
    // Leaves the normal colours selected.
    void Draw(CDC& dc, int x, int y, const char* psz, PieceOut pfnOut, COLORREF crText,
              COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) const;
    void Draw(CDC& dc, int x, int y, const WCHAR* psz, PieceOutW pfnOut, COLORREF crText,
              COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) const;

private:
    template <class Char, class Out>
    void DrawText(CDC& dc, int x, int y, const Char* psz, Out pfnOut, COLORREF crText,
                  COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) const;

public:
    int m_nBefore = 0;
    int m_nSelected = 0;
    int m_nAfter = 0;
};
