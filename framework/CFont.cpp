#include "framework/CFont.h"

BOOL CFont::CreateFontIndirect(const LOGFONTA* pLogFont) noexcept {
    if (!pLogFont) return FALSE;
    return Attach(::CreateFontIndirectA(pLogFont));
}
