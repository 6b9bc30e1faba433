#include "framework/CDataExchange.h"

#include "framework/CString.h"
#include "framework/CWnd.h"

HWND CDataExchange::GetControl(int nIDC) const noexcept {
    if (!m_pDlgWnd || !m_pDlgWnd->m_hWnd) return nullptr;
    return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->GetControl(nIDC);
    if (!hWnd) return;
    if (pDX->m_bSaveAndValidate) {
        value = CWnd::TextOf(hWnd);
    } else {
        ::SetWindowTextA(hWnd, value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd) return;
    HWND hWnd = pDX->GetControl(nIDC);
    if (hWnd) rControl.SubclassWindow(hWnd);
}
