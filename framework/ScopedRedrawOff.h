#pragma once
// Stops a window from redrawing while it is filled, then lets it redraw once: a list filled
// item by item while shown would otherwise repaint itself for every item.

#include <windows.h>

class ScopedRedrawOff {
public:
    explicit ScopedRedrawOff(HWND hWnd) noexcept : m_hWnd(hWnd) {
        if (m_hWnd) ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    }
    ~ScopedRedrawOff() {
        if (!m_hWnd) return;
        ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    ScopedRedrawOff(const ScopedRedrawOff&) = delete;
    ScopedRedrawOff& operator=(const ScopedRedrawOff&) = delete;

private:
    HWND m_hWnd;
};
