#include "framework/CGdiObject.h"

#include <utility>

BOOL CGdiObject::Attach(HGDIOBJ hObject) noexcept {
    if (!hObject) return FALSE;
    DeleteObject();
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() noexcept { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() noexcept {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}
