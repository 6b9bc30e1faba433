#pragma once
// 8-bit-based text whose rows are decoded to UTF-16 to be drawn, measured and hit-tested
// (UTF-8, and the code pages of their own): line ends are single bytes as in ANSI text; each
// encoding says how its bytes decode.

#include "viewer/modes/CAsciiMode.h"

class CDecodedTextMode : public CAsciiMode {
public:
    static constexpr int kMaxUnits = static_cast<int>(kMaxLineBytes);  // a byte gives at most one unit

    CDecodedTextMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature, const ViewSettings* pSettings)
        : CAsciiMode(pCtrl, pFile, wSignature, pSettings), m_wszLine(), m_wCharStart() {}

    // The first column counts UTF-16 units, as the horizontal bar's positions do.
    void Draw(CDC* pDC, int nFirstColumn) override;
    // Measured from the first column shown, as drawn.
    const BYTE* HitTest(UINT nLine, int x) override;

    // Decodes nBytes from p into at most nMax units; pCharStart[k] is the byte offset of unit
    // k's character. Answers the units.
    virtual int DecodeRow(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) const = 0;
    // Decodes nBytes from p into m_wszLine and m_wCharStart; answers the units.
    int LoadUnits(const BYTE* p, UINT nBytes) { return DecodeRow(p, nBytes, m_wszLine, m_wCharStart, kMaxUnits); }
    // Decodes the row and answers the units shown from column nColumn on: they begin at unit
    // *pnSkip (never the second of a pair), byte *pnFirstByte of the row, and their character
    // offsets are rebased to it.
    int LoadVisible(const LINEINFO& row, UINT nColumn, int* pnSkip, UINT* pnFirstByte);
    // The units LoadUnits decoded last.
    const WCHAR* Units() const { return m_wszLine; }

protected:
    WCHAR m_wszLine[kMaxUnits];
    WORD m_wCharStart[kMaxUnits];
};
