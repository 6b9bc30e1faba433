#include "tests/support/ViewerFixture.h"

#include <cstring>

#include "viewer/modes/CViewMode.h"

namespace {
const char kHostClass[] = "VortaneViewerHost";
}

ViewerHost::ViewerHost() : m_hWnd(nullptr) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    ::RegisterClassA(&wc);  // fails harmlessly when already registered
    m_hWnd = ::CreateWindowExA(0, kHostClass, "viewer host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400,
                               nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
}

ViewerHost::~ViewerHost() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK ViewerHost::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<ViewerHost*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (message == WM_NOTIFY && self) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        self->m_notices.push_back({hdr->hwndFrom, hdr->idFrom, hdr->code, wParam});
        if (hdr->code != BFVN_SEARCHDONE) return 0;
        self->m_searches.push_back(*reinterpret_cast<const NMBFVSEARCH*>(lParam));
        return self->m_bTellsUser ? 1 : 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

void ViewerTest::SetUp() {
    ASSERT_NE(m_host.Handle(), nullptr);
    ASSERT_TRUE(m_ctrl.CreateEx(0, BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE, 10, 10, kWidth,
                                kHeight, m_host.Handle(),
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kCtrlId))));
}

BOOL ViewerTest::OpenBytes(const std::string& bytes, short nType, const char* pszName) {
    const std::string path = m_dir.File(pszName);
    if (!testpaths::WriteFileBytes(path, bytes)) {
        ADD_FAILURE() << "cannot write " << path;
        return FALSE;
    }
    return m_ctrl.OpenFile(CString(path.c_str()), nType, TRUE);
}

COLORREF ViewerTest::Pixel(int x, int y) {
    m_ctrl.Invalidate(FALSE);
    m_ctrl.UpdateWindow();
    HDC hdc = ::GetDC(m_ctrl.m_hWnd);
    const COLORREF cr = ::GetPixel(hdc, x, y);
    ::ReleaseDC(m_ctrl.m_hWnd, hdc);
    return cr;
}

COLORREF ViewerTest::BackgroundPixel() {
    RECT rc = {};
    ::GetClientRect(m_ctrl.m_hWnd, &rc);
    return Pixel(rc.right - 2, rc.bottom - 2);
}

bool ViewerTest::RowHasColour(int nRow, COLORREF cr) {
    m_ctrl.Invalidate(FALSE);
    m_ctrl.UpdateWindow();
    RECT rc = {};
    ::GetClientRect(m_ctrl.m_hWnd, &rc);
    const int nLine = m_ctrl.LineHeight();
    HDC hdc = ::GetDC(m_ctrl.m_hWnd);
    bool bFound = false;
    for (int y = nRow * nLine; y < (nRow + 1) * nLine && !bFound; ++y)
        for (int x = 0; x < rc.right && !bFound; ++x) bFound = ::GetPixel(hdc, x, y) == cr;
    ::ReleaseDC(m_ctrl.m_hWnd, hdc);
    return bFound;
}

std::string ViewerTest::RowText(UINT nRow) const {
    const CViewMode* pMode = m_ctrl.m_pMode;
    if (!pMode || nRow >= MAX_LINES || !pMode->Row(nRow).pStart) return std::string();
    const LINEINFO& r = pMode->Row(nRow);
    return std::string(reinterpret_cast<const char*>(r.pStart), r.nLength);
}

std::string ViewerTest::TopRowText() const {
    return m_ctrl.m_pMode ? RowText(m_ctrl.m_pMode->TopLine()) : std::string();
}

SCROLLINFO ViewerTest::Scroll(int nBar) const {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_ctrl.m_hWnd, nBar, &si)) si.nMin = si.nMax = si.nPos = -1;
    return si;
}

void ViewerTest::PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

int ViewerTest::ScreenPixelsOtherThan(COLORREF cr) {
    PumpMessages();
    return PixelsNowOtherThan(cr);
}

int ViewerTest::PixelsNowOtherThan(COLORREF cr) {
    RECT rc = {};
    ::GetClientRect(m_ctrl.m_hWnd, &rc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = rc.right;
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBitmap) return -1;
    HDC hdcScreen = ::GetDC(m_ctrl.m_hWnd);
    HDC hdcMem = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdcMem, hBitmap);
    ::BitBlt(hdcMem, 0, 0, rc.right, rc.bottom, hdcScreen, 0, 0, SRCCOPY);
    ::GdiFlush();
    const DWORD dwWanted = (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr);
    int nOther = 0;
    const DWORD* p = static_cast<const DWORD*>(pBits);
    for (LONG i = 0, n = rc.right * rc.bottom; i < n; ++i) nOther += (p[i] & 0xFFFFFF) != dwWanted;
    ::SelectObject(hdcMem, hOld);
    ::DeleteDC(hdcMem);
    ::ReleaseDC(m_ctrl.m_hWnd, hdcScreen);
    ::DeleteObject(hBitmap);
    return nOther;
}

bool ViewerTest::BarShown(int nBar) const {
    const LONG style = ::GetWindowLongA(m_ctrl.m_hWnd, GWL_STYLE);
    return (style & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

std::pair<bool, std::string> ClipboardText() {
    std::pair<bool, std::string> r{false, {}};
    if (!::OpenClipboard(nullptr)) return r;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            r = {true, std::string(p, strnlen(p, ::GlobalSize(h)))};
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return r;
}

std::pair<bool, std::wstring> ClipboardUnicodeText() {
    std::pair<bool, std::wstring> r{false, {}};
    if (!::OpenClipboard(nullptr)) return r;
    if (::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const WCHAR* p = static_cast<const WCHAR*>(::GlobalLock(h))) {
                r = {true, std::wstring(p, wcsnlen(p, ::GlobalSize(h) / sizeof(WCHAR)))};
                ::GlobalUnlock(h);
            }
        }
    }
    ::CloseClipboard();
    return r;
}

void PutClipboardText(const std::string& text) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(h, nullptr);
    std::memcpy(::GlobalLock(h), text.c_str(), text.size() + 1);
    ::GlobalUnlock(h);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_TEXT, h)) ::GlobalFree(h);
    ::CloseClipboard();
}

HeldKeys::HeldKeys(const std::vector<BYTE>& keys) {
    ::GetKeyboardState(m_saved);
    BYTE state[256];
    std::memcpy(state, m_saved, sizeof state);
    for (BYTE k : keys) state[k] = 0x80;
    ::SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { ::SetKeyboardState(m_saved); }

ClipboardTestLock::ClipboardTestLock()
    : m_hMutex(::CreateMutexA(nullptr, FALSE, "VortaneTestsClipboard")) {
    if (m_hMutex) ::WaitForSingleObject(m_hMutex, INFINITE);  // an abandoned lock is ours too
}

ClipboardTestLock::~ClipboardTestLock() {
    if (!m_hMutex) return;
    ::ReleaseMutex(m_hMutex);
    ::CloseHandle(m_hMutex);
}
