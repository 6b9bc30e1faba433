#pragma once
// One direction of dialog data exchange, and the exchange functions a DoDataExchange calls.

#include <windows.h>

class CString;
class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) noexcept
        : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}

    // The control nIDC of the dialog, or NULL.
    HWND GetControl(int nIDC) const noexcept;

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
};

// The text of control nIDC and a string member. A missing control leaves the member unchanged.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Attaches the object to control nIDC once (by subclassing); later exchanges leave it.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
