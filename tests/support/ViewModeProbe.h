#pragma once
// The tests' way into a display mode's table and selection: the states a long history of moves
// would leave, made in one step.

#include "viewer/modes/CViewMode.h"

class ViewModeProbe {
public:
    static UINT& TopLine(CViewMode& m) { return m.m_nTopLine; }
    static UINT& FirstLine(CViewMode& m) { return m.m_nFirstLine; }
    static UINT& LastLine(CViewMode& m) { return m.m_nLastLine; }
    static UINT& ScrollRange(CViewMode& m) { return m.m_nScrollRange; }
    static LONGLONG& SelStart(CViewMode& m) { return m.m_nSelStart; }
    static LONGLONG& SelEnd(CViewMode& m) { return m.m_nSelEnd; }
    static LINEINFO& Row(CViewMode& m, UINT i) { return m.m_lines[i]; }
    static CWnd*& Ctrl(CViewMode& m) { return m.m_pCtrl; }
};
