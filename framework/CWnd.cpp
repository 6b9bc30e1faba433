#include "framework/CWnd.h"

#include <shellapi.h>

#include <unordered_map>

#include "framework/AnsiWide.h"
#include "framework/CDC.h"
#include "framework/CString.h"
#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Windows are used from the thread that made them; the module starts no threads, but a test
// process may run a second thread, so each thread keeps its own message and creation state.
struct CurrentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
thread_local CurrentMessage t_msg = {};
thread_local CWnd* t_pWndInit = nullptr;
thread_local HHOOK t_hHookCbt = nullptr;

std::unordered_map<HWND, CWnd*>& HandleMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

template <class Fn>
Fn As(AFX_PMSG pfn) {
    return reinterpret_cast<Fn>(pfn);
}

CPoint PointFrom(LPARAM lParam) {
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

}  // namespace

LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_CREATEWND && t_pWndInit) {
        CWnd* pWnd = t_pWndInit;
        t_pWndInit = nullptr;  // only the first window of the call is the object's
        pWnd->AttachAndHook(reinterpret_cast<HWND>(wParam));
    }
    return ::CallNextHookEx(t_hHookCbt, nCode, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);

    const CurrentMessage saved = t_msg;
    t_msg = {hWnd, message, wParam, lParam};
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // A failed creation must say so; any other message just ends here.
        lResult = message == WM_CREATE ? -1 : 0;
    }
    if (message == WM_NCDESTROY) pWnd->DetachAtNcDestroy();
    t_msg = saved;
    return lResult;
}

CWnd::~CWnd() { DestroyAttachedWindow(); }

void CWnd::DestroyAttachedWindow() noexcept {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        if (!::DestroyWindow(m_hWnd) && m_hWnd) {
            // Not destroyable from here (another thread's window): never leave the map
            // pointing at a dead object.
            UnsubclassWindow();
        }
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) noexcept {
    if (!hWnd) return nullptr;
    auto& map = HandleMap();
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

void CWnd::AttachAndHook(HWND hWnd) noexcept {
    try {
        HandleMap()[hWnd] = this;
    } catch (...) {
        return;  // no memory for the map entry: the window stays a plain one
    }
    m_hWnd = hWnd;
    auto pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    m_pfnSuper = pfnOld == &AfxWndProc ? nullptr : pfnOld;
}

void CWnd::DetachAtNcDestroy() noexcept {
    UnsubclassWindow();
    try {
        PostNcDestroy();
    } catch (...) {
    }
}

HWND CWnd::UnsubclassWindow() noexcept {
    HWND hWnd = m_hWnd;
    if (!hWnd) return nullptr;
    if (m_pfnSuper &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    auto& map = HandleMap();
    auto it = map.find(hWnd);
    if (it != map.end() && it->second == this) map.erase(it);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

BOOL CWnd::Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, pszClassName, pszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName,
                    DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                    HMENU hMenu, void* pParam) {
    if (m_hWnd) return FALSE;  // one window per object
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = pszClassName;
    cs.lpszName = pszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = hMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pParam;
    if (!PreCreateWindow(cs)) return FALSE;

    // The hook attaches the object before the window's first message (WM_NCCREATE).
    HWND hWnd = nullptr;
    {
        CreationHook hook(this);
        if (!hook.IsSet()) return FALSE;
        hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                 cs.lpCreateParams);
    }
    // A window refused in WM_CREATE is already destroyed and detached.
    return hWnd != nullptr && m_hWnd == hWnd;
}

CWnd::CreationHook::CreationHook(CWnd* pWnd) noexcept {
    if (!t_hHookCbt) {
        t_hHookCbt = ::SetWindowsHookExA(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
        if (!t_hHookCbt) return;
        m_bInstalled = true;
    }
    m_pSavedInit = t_pWndInit;
    t_pWndInit = pWnd;
    m_bSet = true;
}

CWnd::CreationHook::~CreationHook() {
    if (!m_bSet) return;
    t_pWndInit = m_pSavedInit;
    if (m_bInstalled) {
        ::UnhookWindowsHookEx(t_hHookCbt);
        t_hHookCbt = nullptr;
    }
}

CString CWnd::TextOf(HWND hWnd) {
    CString strText;
    const int nLength = hWnd ? ::GetWindowTextLengthA(hWnd) : 0;
    if (nLength <= 0) return strText;
    // The length is an upper bound (a double-byte text may report more); the copy says how
    // many bytes it wrote.
    char* p = strText.GetBuffer(nLength + 1);
    const int nCopied = ::GetWindowTextA(hWnd, p, nLength + 1);
    strText.ReleaseBuffer(nCopied > 0 ? nCopied : 0);
    return strText;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd) || !::IsWindow(hWnd)) return FALSE;
    try {
        HandleMap()[hWnd] = this;
    } catch (...) {
        return FALSE;
    }
    m_hWnd = hWnd;
    PreSubclassWindow();
    auto pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    m_pfnSuper = pfnOld == &AfxWndProc ? nullptr : pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent || !pParent->m_hWnd) return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&) { return TRUE; }

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(t_msg.message, t_msg.wParam, t_msg.lParam); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        // An accelerator's command (code 1, no control) is the menu command it stands for.
        const UINT nCode = HIWORD(wParam) == 1 && lParam == 0 ? 0 : HIWORD(wParam);
        if (!OnCmdMsg(LOWORD(wParam), nCode)) return FALSE;
        *pResult = 0;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e;
    if (message == WM_NOTIFY) {
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        if (!pHdr) return FALSE;
        e = FindMessageEntry(GetMessageMap(), WM_NOTIFY, pHdr->code, static_cast<UINT>(pHdr->idFrom));
        if (!e || e->nSig != AfxSig_vNMHDR_pl) return FALSE;
        (this->*As<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(pHdr, &lResult);
        *pResult = lResult;
        return TRUE;
    }
    e = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (!e) return FALSE;

    CCmdTarget* pThis = this;
    switch (e->nSig) {
    case AfxSig_vv:
        (pThis->*As<void (CCmdTarget::*)()>(e->pfn))();
        break;
    case AfxSig_is:
        lResult = (pThis->*As<int (CCmdTarget::*)(LPCREATESTRUCTA)>(e->pfn))(
            reinterpret_cast<LPCREATESTRUCTA>(lParam));
        break;
    case AfxSig_vHDROP:
        (pThis->*As<void (CCmdTarget::*)(HDROP)>(e->pfn))(reinterpret_cast<HDROP>(wParam));
        break;
    case AfxSig_bD: {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        struct DetachOnExit {
            CDC& dc;
            ~DetachOnExit() { dc.Detach(); }
        } detach{dc};
        lResult = (pThis->*As<BOOL (CCmdTarget::*)(CDC*)>(e->pfn))(&dc);
        break;
    }
    case AfxSig_vwii:
        (pThis->*As<void (CCmdTarget::*)(UINT, int, int)>(e->pfn))(
            static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
            static_cast<short>(HIWORD(lParam)));
        break;
    case AfxSig_vwR:
        (pThis->*As<void (CCmdTarget::*)(UINT, LPRECT)>(e->pfn))(static_cast<UINT>(wParam),
                                                                  reinterpret_cast<LPRECT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_vwwW:
        (pThis->*As<void (CCmdTarget::*)(UINT, UINT, CWnd*)>(e->pfn))(
            LOWORD(wParam), HIWORD(wParam), FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
        break;
    case AfxSig_bwsp:
        lResult = (pThis->*As<BOOL (CCmdTarget::*)(UINT, short, CPoint)>(e->pfn))(
            LOWORD(wParam), static_cast<short>(HIWORD(wParam)), PointFrom(lParam));
        break;
    case AfxSig_vwp:
        (pThis->*As<void (CCmdTarget::*)(UINT, CPoint)>(e->pfn))(static_cast<UINT>(wParam),
                                                                  PointFrom(lParam));
        break;
    case AfxSig_bWww:
        lResult = (pThis->*As<BOOL (CCmdTarget::*)(CWnd*, UINT, UINT)>(e->pfn))(
            FromHandlePermanent(reinterpret_cast<HWND>(wParam)),
            static_cast<UINT>(static_cast<short>(LOWORD(lParam))), HIWORD(lParam));
        break;
    case AfxSig_wv:
        lResult = (pThis->*As<UINT (CCmdTarget::*)()>(e->pfn))();
        break;
    case AfxSig_vwww:
        (pThis->*As<void (CCmdTarget::*)(UINT, UINT, UINT)>(e->pfn))(
            static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vw:
        (pThis->*As<void (CCmdTarget::*)(UINT_PTR)>(e->pfn))(static_cast<UINT_PTR>(wParam));
        break;
    case AfxSig_vWp:
        (pThis->*As<void (CCmdTarget::*)(CWnd*, CPoint)>(e->pfn))(
            FromHandlePermanent(reinterpret_cast<HWND>(wParam)), PointFrom(lParam));
        break;
    case AfxSig_vMwb:
        (pThis->*As<void (CCmdTarget::*)(HMENU, UINT, BOOL)>(e->pfn))(
            reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) ? TRUE : FALSE);
        break;
    default:
        return FALSE;
    }
    *pResult = lResult;
    return TRUE;
}

int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(HMENU, UINT, BOOL) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (m_hWnd) ::DragAcceptFiles(m_hWnd, bAccept);
}

int CWnd::MessageBox(const char* pszText, const char* pszCaption, UINT nType) {
    return ::MessageBoxA(GetSafeHwnd(), pszText, pszCaption ? pszCaption : AfxGetAppName(), nType);
}

int CWnd::MessageBox(const wchar_t* pszText, const wchar_t* pszCaption, UINT nType) {
    if (pszCaption) return ::MessageBoxW(GetSafeHwnd(), pszText, pszCaption, nType);
    return ::MessageBoxW(GetSafeHwnd(), pszText, WideFromAnsi(AfxGetAppName()).c_str(), nType);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }

// The Win32 call answers the new position, not success; without a window nothing is set.
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    if (!lpScrollInfo || !m_hWnd) return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const {
    if (!lpScrollInfo) return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
