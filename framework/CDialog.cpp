#include "framework/CDialog.h"

#include "framework/CDialogKeyRouter.h"
#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

// The dialog manager's procedure under the attached window: it only has to start the dialog.
// It runs inside the system's dialog code, so nothing thrown may leave it.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (!pDlg || pDlg->m_hWnd != hWnd) return FALSE;
    try {
        return pDlg->OnInitDialog();
    } catch (...) {
        // A modeless dialog cannot be ended from here: its creation destroys it.
        if (pDlg->m_bModeless)
            pDlg->m_bInitFailed = true;
        else
            ::EndDialog(hWnd, -1);
        return FALSE;
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    DestroyAttachedWindow();
    CDialogKeyRouter::Remove(this);
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;  // already running
    m_bModeless = false;
    HWND hWndParent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : m_hWndOwner;
    const LPARAM lParam = reinterpret_cast<LPARAM>(this);
    CreationHook hook(this);
    if (!hook.IsSet()) return -1;
    // A template in memory is made by the wide call, as a modeless one is: its texts and its
    // edits then hold any script. A resource keeps the ANSI dialog its texts were written for.
    if (m_pTemplate)
        return ::DialogBoxIndirectParamW(AfxGetResourceHandle(), m_pTemplate, hWndParent, &AfxDlgProc,
                                         lParam);
    return ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), hWndParent,
                             &AfxDlgProc, lParam);
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA pTemplate, HWND hWndOwner) {
    if (m_hWnd || !pTemplate) return FALSE;
    m_bModeless = true;
    m_bInitFailed = false;
    HWND hWnd = nullptr;
    {
        CreationHook hook(this);
        if (!hook.IsSet()) return FALSE;
        // The wide call makes the controls Unicode windows: an edit then keeps any script typed
        // or pasted into it. The dialog itself speaks ANSI through the class library as usual.
        hWnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), pTemplate, hWndOwner, &AfxDlgProc,
                                            reinterpret_cast<LPARAM>(this));
    }
    // A control that could not be made has taken the dialog with it (detached at its end).
    if (!hWnd || m_hWnd != hWnd) return FALSE;
    if (m_bInitFailed || !CDialogKeyRouter::Add(this)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    const HWND hWnd = m_hWnd;  // a key that closes the dialog may take this object with it
    return hWnd && CDialogKeyRouter::DialogMessage(hWnd, pMsg);
}

void CDialog::Finish(int nResult) {
    if (m_bModeless)
        DestroyWindow();
    else
        EndDialog(nResult);
}

void CDialog::PostNcDestroy() { CDialogKeyRouter::Remove(this); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (!m_hWnd) return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    Finish(IDOK);
}

void CDialog::OnCancel() { Finish(IDCANCEL); }
