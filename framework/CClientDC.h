#pragma once
// A DC of a window's client area (of the screen for no window), released on every way out.

#include "framework/CDC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd) noexcept;
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
