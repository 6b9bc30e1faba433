#pragma once
// A client DC of the control with the view's font selected, for measuring what Draw would
// output; no font (or one without a handle) measures in the DC's own font.

#include "framework/CClientDC.h"
#include "framework/CFont.h"
#include "framework/ScopedSelection.h"

class CMeasureDC : public CClientDC {
public:
    CMeasureDC(CWnd* pWnd, CFont* pFont) noexcept
        : CClientDC(pWnd), m_font(*this, pFont ? pFont->GetSafeHandle() : nullptr) {}

private:
    ScopedSelection m_font;
};
