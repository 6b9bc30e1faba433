#pragma once
// Selects a GDI object into a DC for one scope and puts the previous object back on every
// way out, so the object can be deleted afterwards.

#include "framework/CDC.h"

class ScopedSelection {
public:
    ScopedSelection(CDC& dc, HGDIOBJ hObject) noexcept : m_dc(dc), m_hOld(dc.SelectObject(hObject)) {}
    ~ScopedSelection() {
        if (m_hOld) m_dc.SelectObject(m_hOld);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

    // The selection failed (no DC, no object).
    bool Failed() const noexcept { return m_hOld == nullptr; }

private:
    CDC& m_dc;
    HGDIOBJ m_hOld;
};
