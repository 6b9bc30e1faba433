#pragma once

#include "framework/CGdiObject.h"

class CFont : public CGdiObject {
public:
    CFont() = default;
    // Replaces the font held so far.
    BOOL CreateFontIndirect(const LOGFONTA* pLogFont) noexcept;
    operator HFONT() const noexcept { return static_cast<HFONT>(m_hObject); }
};
