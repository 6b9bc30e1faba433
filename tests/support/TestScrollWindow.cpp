#include "tests/support/TestScrollWindow.h"

namespace {

const char kClassName[] = "VortaneTestScrollWindow";

void RegisterOnce() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc);  // fails harmlessly when already registered
}

}  // namespace

TestScrollWindow::TestScrollWindow() : m_hWnd(nullptr) {
    RegisterOnce();
    m_hWnd = ::CreateWindowExA(0, kClassName, "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0,
                               0, 400, 300, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

TestScrollWindow::~TestScrollWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

SCROLLINFO TestScrollWindow::Info(int nBar) const {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hWnd, nBar, &si)) si.nMin = si.nMax = si.nPos = -1;
    return si;
}
