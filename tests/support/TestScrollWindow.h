#pragma once
// A hidden top-level window with both standard scroll bars, for code that sets scroll ranges
// and positions on a control's window. Destroyed with the object.

#include <windows.h>

class TestScrollWindow {
public:
    TestScrollWindow();
    ~TestScrollWindow();
    TestScrollWindow(const TestScrollWindow&) = delete;
    TestScrollWindow& operator=(const TestScrollWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    // Range and position of a bar as the window reports them (fMask SIF_ALL).
    SCROLLINFO Info(int nBar) const;

private:
    HWND m_hWnd;
};
