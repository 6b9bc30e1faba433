#include "viewer/CSearchProgressBox.h"

#include "framework/CDialogTemplate.h"
#include "viewer/BoxPlacement.h"
#include "viewer/IFindTarget.h"
#include "viewer/UiLanguage.h"

CSearchProgressBox::CSearchProgressBox(IFindTarget* pTarget) : CDialog(0), m_pTarget(pTarget) {}

CSearchProgressBox::~CSearchProgressBox() { DestroyAttachedWindow(); }

BOOL CSearchProgressBox::Open(LPCWSTR pszWhat) {
    const HWND hTarget = m_pTarget ? m_pTarget->FindTargetWindow() : nullptr;
    if (!hTarget || !::IsWindow(hTarget)) return FALSE;
    try {
        m_strWhat = pszWhat ? pszWhat : L"";
        m_nPercent = 0;
        if (m_hWnd) {
            ShowText();
            return TRUE;
        }
        // Not visible in the template: shown below without being activated.
        CDialogTemplate t(UiText(UiTextId::FindCaption), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 160, 44);
        t.Add(IDC_PROGRESS_TEXT, CDialogTemplate::Static, SS_LEFT | SS_NOPREFIX, 7, 9, 146, 10, "")
            .Add(IDCANCEL, CDialogTemplate::Button, BS_PUSHBUTTON | WS_TABSTOP, 103, 24, 50, 14, UiText(UiTextId::ButtonCancel));
        if (!CreateIndirect(t.Get(), ::GetAncestor(hTarget, GA_ROOT))) return FALSE;
        ShowText();
    } catch (...) {
        return FALSE;
    }
    PlaceBoxOverControl(m_hWnd, hTarget, BoxPlace::BottomRight);
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void CSearchProgressBox::SetPercent(int nPercent) {
    if (nPercent < 0) nPercent = 0;
    if (nPercent > 100) nPercent = 100;
    if (nPercent == m_nPercent) return;
    m_nPercent = nPercent;
    ShowText();
}

void CSearchProgressBox::Close() {
    if (m_hWnd) DestroyWindow();
}

BOOL CSearchProgressBox::OnInitDialog() {
    return FALSE;  // the dialog manager's focus would activate the box
}

void CSearchProgressBox::OnOK() {}

// The control's stop takes this box down, and may delete it: nothing of it is touched after.
void CSearchProgressBox::OnCancel() {
    if (m_pTarget) m_pTarget->StopSearch();
}

void CSearchProgressBox::ShowText() {
    if (!m_hWnd) return;
    const std::wstring strText = UiText(UiTextId::ProgressLine, {m_strWhat, std::to_wstring(m_nPercent)});
    ::SetDlgItemTextW(m_hWnd, IDC_PROGRESS_TEXT, strText.c_str());
}
