#pragma once
// Owner of one GDI object: deleted with the object unless detached. Deleting an object that
// is still selected into a DC fails, so callers deselect first (ScopedSelection).

#include <windows.h>

#include "framework/CObject.h"

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const noexcept { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject) noexcept;
    HGDIOBJ Detach() noexcept;
    BOOL DeleteObject() noexcept;

    HGDIOBJ m_hObject = nullptr;
};
