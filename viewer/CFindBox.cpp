#include "viewer/CFindBox.h"

#include <string>

#include "framework/CDialogTemplate.h"
#include "viewer/BoxPlacement.h"
#include "viewer/IFindTarget.h"
#include "viewer/UiLanguage.h"

namespace {

constexpr WORD kNoId = 0xFFFF;

bool IsChecked(HWND hDlg, int nId) { return ::IsDlgButtonChecked(hDlg, nId) == BST_CHECKED; }

}  // namespace

CFindBox::CFindBox(IFindTarget* pTarget) : CDialog(0), m_pTarget(pTarget) {}

HWND CFindBox::TargetWindow() const {
    const HWND hWnd = m_pTarget ? m_pTarget->FindTargetWindow() : nullptr;
    return hWnd && ::IsWindow(hWnd) ? hWnd : nullptr;
}

CFindBox::~CFindBox() { DestroyAttachedWindow(); }

BOOL CFindBox::Open() {
    if (!TargetWindow()) return FALSE;
    if (!m_hWnd) {
        try {
            CDialogTemplate t(UiText(UiTextId::FindCaption), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 236, 60);
            t.Add(kNoId, CDialogTemplate::Static, SS_LEFT, 7, 9, 50, 8, UiText(UiTextId::FindWhat))
                .Add(IDC_FIND_TEXT, CDialogTemplate::Edit, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                     60, 7, 110, 12, "")
                .Add(IDC_FIND_MATCHCASE, CDialogTemplate::Button, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 7, 26,
                     74, 10, UiText(UiTextId::FindMatchCase))
                .Add(IDC_FIND_HEX, CDialogTemplate::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 42, 74, 10,
                     UiText(UiTextId::FindHexBytes))
                .Add(kNoId, CDialogTemplate::Button, BS_GROUPBOX, 84, 22, 86, 32, UiText(UiTextId::FindDirection))
                .Add(IDC_FIND_UP, CDialogTemplate::Button, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 92, 36,
                     36, 10, UiText(UiTextId::FindUp))
                .Add(IDC_FIND_DOWN, CDialogTemplate::Button, BS_AUTORADIOBUTTON, 130, 36, 36, 10, UiText(UiTextId::FindDown))
                .Add(IDOK, CDialogTemplate::Button, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 178, 7, 52, 14,
                     UiText(UiTextId::FindNext))
                .Add(IDCANCEL, CDialogTemplate::Button, BS_PUSHBUTTON | WS_TABSTOP, 178, 25, 52, 14, UiText(UiTextId::ButtonCancel));
            if (!CreateIndirect(t.Get(), ::GetAncestor(TargetWindow(), GA_ROOT))) return FALSE;
        } catch (...) {
            return FALSE;
        }
        PlaceBoxOverControl(m_hWnd, TargetWindow(), BoxPlace::TopRight);
    }
    UpdateHexEnabled();
    ShowWindow(SW_SHOW);
    ::SetActiveWindow(m_hWnd);
    FocusText();
    return TRUE;
}

void CFindBox::Close() {
    if (!m_hWnd) return;
    const bool bActive = ::GetActiveWindow() == m_hWnd;
    DestroyWindow();
    if (bActive && TargetWindow()) ::SetFocus(TargetWindow());
}

BOOL CFindBox::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F3 && m_pTarget) {
        // What the box shows is what a person means to find again, even before Find Next.
        m_pTarget->SetLastFind(ReadQuery());
        m_pTarget->FindAgain(::GetKeyState(VK_SHIFT) >= 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CFindBox::OnInitDialog() {
    if (m_pTarget) ShowQuery(m_pTarget->LastFind());
    return FALSE;  // the focus is set once the box is shown
}

void CFindBox::OnOK() {
    if (!m_pTarget) return;
    m_pTarget->SetLastFind(ReadQuery());
    // Nothing to look for (no text, hex that does not read, no file): the box stays as it is.
    if (!m_pTarget->StartFind(m_pTarget->LastFind())) ::MessageBeep(MB_ICONEXCLAMATION);
}

void CFindBox::OnCancel() {
    if (m_pTarget && m_pTarget->IsSearching())
        m_pTarget->StopSearch();
    else
        Close();
}

LRESULT CFindBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) UpdateHexEnabled();
    return CDialog::WindowProc(message, wParam, lParam);
}

void CFindBox::ShowQuery(const FindQuery& query) {
    ::SetDlgItemTextW(m_hWnd, IDC_FIND_TEXT, query.strText.c_str());
    ::CheckDlgButton(m_hWnd, IDC_FIND_MATCHCASE, query.bMatchCase ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_FIND_HEX, query.bHex ? BST_CHECKED : BST_UNCHECKED);
    ::CheckRadioButton(m_hWnd, IDC_FIND_UP, IDC_FIND_DOWN, query.bForward ? IDC_FIND_DOWN : IDC_FIND_UP);
}

FindQuery CFindBox::ReadQuery() const {
    FindQuery query;
    const HWND hText = ::GetDlgItem(m_hWnd, IDC_FIND_TEXT);
    const int nLength = ::GetWindowTextLengthW(hText);
    if (nLength > 0) {
        std::wstring text(static_cast<size_t>(nLength) + 1, L'\0');
        const int nCopied = ::GetWindowTextW(hText, &text[0], nLength + 1);
        text.resize(nCopied > 0 ? static_cast<size_t>(nCopied) : 0);
        query.strText = std::move(text);
    }
    query.bMatchCase = IsChecked(m_hWnd, IDC_FIND_MATCHCASE);
    query.bForward = !IsChecked(m_hWnd, IDC_FIND_UP);
    query.bHex = m_pTarget && m_pTarget->TakesHexNeedle() && IsChecked(m_hWnd, IDC_FIND_HEX);
    return query;
}

void CFindBox::UpdateHexEnabled() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_HEX), m_pTarget && m_pTarget->TakesHexNeedle());
}

void CFindBox::FocusText() {
    const HWND hText = ::GetDlgItem(m_hWnd, IDC_FIND_TEXT);
    // The dialog manager's own move: it keeps its idea of the focus and selects the edit's text.
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hText), TRUE);
    ::SendMessageA(hText, EM_SETSEL, 0, -1);
}
