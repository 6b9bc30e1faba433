#pragma once
// 8-bit text: one byte is one character; a line ends at CR LF, LF or CR and is cut into
// pieces of at most 2048 bytes.

#include "viewer/modes/CViewMode.h"

class CAsciiMode : public CViewMode {
public:
    // Caps the work of one search, however long the real line is.
    static constexpr UINT kMaxLineBytes = 2048;

    CAsciiMode(CWnd* pCtrl, CFileWindow* pFile);

    void Draw(CDC* pDC, int nFirstColumn) override;
    CString GetName() override;
    const BYTE* HitTest(UINT nLine, int x) override;
    short GetUnitSize() override;
    // The searches read only [m_pView, view end). A start before the view, or an end outside
    // [data start, view end], answers LINE_BEYOND_VIEW; FindLineStart returns such an address
    // unchanged.
    const BYTE* FindLineStart(const BYTE* p) override;
    const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) override;
    const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) override;
};
