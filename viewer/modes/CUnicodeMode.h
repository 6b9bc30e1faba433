#pragma once
// UTF-16 little-endian text: lines are found in units of two bytes, end at CR LF, LF or CR
// and are cut into pieces of at most 1024 units; each line is converted to the ANSI code
// page to be drawn.

#include "viewer/modes/CViewMode.h"

class CUnicodeMode : public CViewMode {
public:
    static constexpr UINT kMaxLineBytes = 2048;  // 1024 units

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

    char m_szLine[2048];
};
