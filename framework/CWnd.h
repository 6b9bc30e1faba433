#pragma once
// A window of the class library. The object is attached to its HWND once: by creation
// (CreateEx hooks the new window before its first message) or by subclassing a window made
// elsewhere (a dialog's control). One window procedure, AfxWndProc, looks each message up in
// the message maps of the object's class chain; nothing thrown by a handler leaves it. The
// object is detached at WM_NCDESTROY.

#include <windows.h>
#include <shellapi.h>

#include "framework/CCmdTarget.h"
#include "framework/CPoint.h"
#include "framework/CString.h"
#include "framework/WindowMessageMap.h"

class CDC;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    // Destroys the window if this object is still attached to it.
    ~CWnd() override;

    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    operator HWND() const noexcept { return GetSafeHwnd(); }
    // The object attached to a window, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd) noexcept;

    virtual BOOL Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName,
                  DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                  HMENU hMenu, void* pParam = nullptr);
    virtual BOOL DestroyWindow();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow() noexcept;

    // Called by AfxWndProc for every message of the attached window.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The processing that the window had before it was attached (its class's procedure).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled.
    LRESULT Default();

    // A message box owned by this window (by none when the window does not exist yet).
    // A NULL caption takes the application's name.
    int MessageBox(const char* pszText, const char* pszCaption = nullptr, UINT nType = MB_OK);
    // The same for a text in any script; the caption, when given, too.
    int MessageBox(const wchar_t* pszText, const wchar_t* pszCaption = nullptr, UINT nType = MB_OK);

    // Scroll bars of this window (nBar SB_HORZ, SB_VERT or SB_CTL).
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;

    // Without a window nothing is invalidated (the system would take NULL for every window).
    void Invalidate(BOOL bErase = TRUE) {
        if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, bErase);
    }
    void InvalidateRect(const RECT* pRect, BOOL bErase = TRUE) {
        if (m_hWnd) ::InvalidateRect(m_hWnd, pRect, bErase);
    }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    void SetWindowText(const char* pszText) { ::SetWindowTextA(m_hWnd, pszText); }
    // The whole text, however long; empty when there is no window.
    void GetWindowText(CString& rString) const { rString = TextOf(m_hWnd); }
    static CString TextOf(HWND hWnd);
    void GetClientRect(LPRECT pRect) const { ::GetClientRect(m_hWnd, pRect); }
    void GetWindowRect(LPRECT pRect) const { ::GetWindowRect(m_hWnd, pRect); }
    BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
        return ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    HWND SetCapture() { return ::SetCapture(m_hWnd); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }

    HWND m_hWnd = nullptr;

protected:
    // While it lives, the first window this thread creates is attached to pWnd before its
    // first message; windows created by that one (a dialog's controls) are not.
    class CreationHook {
    public:
        explicit CreationHook(CWnd* pWnd) noexcept;
        ~CreationHook();
        CreationHook(const CreationHook&) = delete;
        CreationHook& operator=(const CreationHook&) = delete;
        bool IsSet() const noexcept { return m_bSet; }

    private:
        bool m_bSet = false;
        bool m_bInstalled = false;
        CWnd* m_pSavedInit = nullptr;
    };

    // Destroys the window if this object is attached to it (a window set by hand is left).
    // A derived destructor calls it first when the last messages must still find its members.
    void DestroyAttachedWindow() noexcept;
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual void PreSubclassWindow();
    // After the window is gone and the object detached.
    virtual void PostNcDestroy();
    // The message map's lookup and dispatch; FALSE when no handler took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Default handlers: each gives the message its default processing.
    int OnCreate(LPCREATESTRUCTA pCreateStruct);
    void OnDestroy();
    void OnDropFiles(HDROP hDrop);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnSizing(UINT nSide, LPRECT pRect);
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnInitMenuPopup(HMENU hPopup, UINT nIndex, BOOL bSysMenu);
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK AfxCbtFilterHook(int, WPARAM, LPARAM);
    void AttachAndHook(HWND hWnd) noexcept;
    void DetachAtNcDestroy() noexcept;

    WNDPROC m_pfnSuper = nullptr;
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
