#include "viewer/CGoToBox.h"

#include "framework/AnsiWide.h"
#include "framework/CDialogTemplate.h"
#include "viewer/BoxPlacement.h"
#include "viewer/IFindTarget.h"
#include "viewer/UiLanguage.h"

CGoToBox::CGoToBox(IFindTarget* pTarget) : CDialog(0), m_pTarget(pTarget) {}

INT_PTR CGoToBox::DoModal() {
    m_hTarget = m_pTarget ? m_pTarget->FindTargetWindow() : nullptr;
    if (!m_hTarget || !::IsWindow(m_hTarget)) return -1;
    // Lines are counted only where the file is shown as text.
    const wchar_t* pszLabel = !m_pTarget->CountsLines()
                               ? UiText(UiTextId::GoToLabelBinary)
                               : UiText(UiTextId::GoToLabelText);
    try {
        CDialogTemplate t(UiText(UiTextId::GoToCaption), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 250, 58);
        t.Add(IDC_GOTO_LABEL, CDialogTemplate::Static, SS_LEFT, 7, 7, 236, 10, pszLabel)
            .Add(IDC_GOTO_PLACE, CDialogTemplate::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 19, 236, 12, "")
            .Add(IDOK, CDialogTemplate::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 137, 38, 50, 14, UiText(UiTextId::ButtonOk))
            .Add(IDCANCEL, CDialogTemplate::Button, BS_PUSHBUTTON | WS_TABSTOP, 193, 38, 50, 14, UiText(UiTextId::ButtonCancel));
        InitModalIndirect(t.Get());
        m_hWndOwner = ::GetAncestor(m_hTarget, GA_ROOT);
        // An owner that is no dialog does not give the focus back to the control by itself.
        const HWND hFocus = ::GetFocus();
        const INT_PTR nResult = CDialog::DoModal();
        InitModalIndirect(nullptr);  // the template goes with this scope
        if (hFocus && ::IsWindow(hFocus) && ::IsWindowEnabled(hFocus)) ::SetFocus(hFocus);
        return nResult;
    } catch (...) {
        InitModalIndirect(nullptr);
        return -1;
    }
}

BOOL CGoToBox::OnInitDialog() {
    PlaceBoxOverControl(m_hWnd, m_hTarget, BoxPlace::Centre);
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_GOTO_PLACE)), TRUE);
    return FALSE;
}

void CGoToBox::OnOK() {
    const HWND hPlace = ::GetDlgItem(m_hWnd, IDC_GOTO_PLACE);
    const CString strPlace = TextOf(hPlace);
    if (m_pTarget->StartGoTo(strPlace)) {
        EndDialog(IDOK);
        return;
    }
    const std::wstring strText = UiText(UiTextId::GoToNoPlace, {WideFromAnsi(strPlace.c_str())});
    // The library's message box, owned by this box (not by whichever window is active).
    MessageBox(strText.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hPlace), TRUE);
    ::SendMessageA(hPlace, EM_SETSEL, 0, -1);
}
