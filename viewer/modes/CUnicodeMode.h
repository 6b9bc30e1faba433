#pragma once
// UTF-16 little-endian text: lines are found in units of two bytes, end at CR LF, LF or CR
// and are cut into pieces of at most 1024 units, never between the two units of a surrogate
// pair; rows are drawn and measured as UTF-16, in every script the font (or the system's
// fallback) covers.

#include "viewer/modes/CViewMode.h"

class CUnicodeMode : public CViewMode {
public:
    static constexpr UINT kMaxLineBytes = 2048;  // 1024 units
    static constexpr int kMaxUnits = kMaxLineBytes / 2;

    CUnicodeMode(CWnd* pCtrl, CFileWindow* pFile);

    void Draw(CDC* pDC, int nFirstColumn) override;
    CString GetName() override;
    const BYTE* HitTest(UINT nLine, int x) override;
    short GetUnitSize() override;
    // The searches read only [m_pView, view end), with the same answers for addresses outside
    // it as CAsciiMode. A byte left over at the view end (a file of odd size) is half a unit
    // and belongs to no line.
    const BYTE* FindLineStart(const BYTE* p) override;
    const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) override;
    const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) override;

    // nCount units from p into m_wszLine and their characters' byte offsets into
    // m_wCharStart; a low surrogate after a high one belongs to the pair's character.
    void LoadUnits(const BYTE* p, int nCount);

    WCHAR m_wszLine[kMaxUnits];
    WORD m_wCharStart[kMaxUnits];
};
