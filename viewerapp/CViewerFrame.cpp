#include "viewerapp/CViewerFrame.h"

#include "framework/AfxRegisterClass.h"
#include "framework/CResourceException.h"
#include "framework/CWinApp.h"

namespace {

constexpr char kFrameClass[] = "VortviewFrame";
constexpr char kProgramName[] = "vortview";
constexpr UINT_PTR kExitTimer = 1;

const char* FileNamePart(const char* pszPath) {
    const char* pszName = pszPath;
    for (const char* p = pszPath; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') pszName = p + 1;
    return pszName;
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewerFrame, CWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_NOTIFY(BFVN_CONTENTCHANGED, CViewerFrame::kViewId, OnContentChanged)
END_MESSAGE_MAP()

CViewerFrame::CViewerFrame() {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
}

CViewerFrame::~CViewerFrame() = default;

BOOL CViewerFrame::CreateFrame(int nWidth, int nHeight) {
    const int cx = nWidth > 0 ? nWidth : CW_USEDEFAULT;
    const int cy = nHeight > 0 ? nHeight : CW_USEDEFAULT;
    if (!CreateEx(0, kFrameClass, kProgramName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                  CW_USEDEFAULT, cx, cy, nullptr, nullptr))
        return FALSE;
    RECT rc;
    GetClientRect(&rc);
    if (!m_view.Create(BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, this, kViewId)) {
        DestroyWindow();
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_view.SetFocus();
    return TRUE;
}

BOOL CViewerFrame::ShowFile(const std::string& strPath) {
    const BOOL bShown = m_view.OpenFile(CString(strPath.c_str()), 0, TRUE);
    SetTitleFor(strPath.c_str(), bShown != FALSE);
    return bShown;
}

BOOL CViewerFrame::Select(LONGLONG nStart, LONGLONG nEnd) {
    ULARGE_INTEGER start, end;
    start.QuadPart = static_cast<ULONGLONG>(nStart);
    end.QuadPart = static_cast<ULONGLONG>(nEnd);  // -1: all ones, the end of the file
    return m_view.SetSelection(start.LowPart, static_cast<LONG>(start.HighPart), end.LowPart,
                               static_cast<LONG>(end.HighPart));
}

void CViewerFrame::CloseAfter(int nMilliseconds) {
    ::SetTimer(m_hWnd, kExitTimer, static_cast<UINT>(nMilliseconds), nullptr);
}

// Keys belong to the control: the frame hands the focus on whenever it gets it.
LRESULT CViewerFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS && m_view.IsWindow()) {
        m_view.SetFocus();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CViewerFrame::OnSize(UINT nType, int cx, int cy) {
    Default();
    if (nType != SIZE_MINIMIZED && m_view.IsWindow()) m_view.MoveWindow(0, 0, cx, cy, TRUE);
}

void CViewerFrame::OnDestroy() {
    ::KillTimer(m_hWnd, kExitTimer);
    Default();
    ::PostQuitMessage(0);
}

void CViewerFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kExitTimer) {
        Default();
        return;
    }
    ::KillTimer(m_hWnd, kExitTimer);
    DestroyWindow();
}

// Also after a file was dropped on the control.
void CViewerFrame::OnContentChanged(NMHDR*, LRESULT* pResult) {
    SetTitleFor(m_view.m_strFilePath, true);
    *pResult = 0;
}

void CViewerFrame::SetTitleFor(const char* pszPath, bool bShown) {
    CString title(FileNamePart(pszPath));
    if (!bShown) title += " (cannot be shown)";
    title += " - ";
    title += kProgramName;
    ::SetWindowTextA(m_hWnd, title);
}
