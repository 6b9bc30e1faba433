// The control's context menu and the view's commands (viewer/ViewCommands.h).
#include "viewer/CBFViewCtrl.h"

#include "framework/UniqueHandle.h"
#include "viewer/WrapSetting.h"
#include "viewer/modes/CViewMode.h"

// A click without a drag leaves a selection of no bytes.
bool CBFViewCtrl::HasSelectedBytes() const {
    return m_pMode && m_pMode->HasSelection() && m_pMode->SelEnd() > m_pMode->SelStart();
}

ViewMenuState CBFViewCtrl::MenuState() const {
    ViewMenuState state = {};
    // A file whose encoding makes no mode is still open: another encoding may show it.
    state.bFile = m_pMode != nullptr || m_file.IsOpen();
    state.bSelection = HasSelectedBytes();
    state.bText = m_pMode && m_pMode->CanWrap();
    state.bWrap = m_bWrap;
    state.nEncoding = m_nChosenType;
    return state;
}

// A command that its entry would show greyed does nothing, whoever sends it.
BOOL CBFViewCtrl::RunViewCommand(UINT nId) {
    if (!ViewCommands::IsViewCommand(nId)) return FALSE;
    if (!ViewCommands::IsEnabled(nId, MenuState())) return TRUE;
    switch (nId) {
    case ID_VIEW_COPY:
        CopySelection();
        return TRUE;
    case ID_VIEW_SELECT_ALL:
        SetSelection(0, 0, 0xFFFFFFFF, -1);
        return TRUE;
    case ID_VIEW_FIND:
        ShowFindBox();
        return TRUE;
    case ID_VIEW_FIND_NEXT:
        FindAgain(true);
        return TRUE;
    case ID_VIEW_GO_TO:
        ShowGoToBox();
        return TRUE;
    case ID_VIEW_WORD_WRAP: {
        const bool bWrap = !GetWordWrap();
        SetWordWrap(bWrap);
        WrapSetting::Write(bWrap);
        return TRUE;
    }
    default:
        break;
    }
    const short nType = ViewCommands::EncodingOf(nId);
    if (nType >= 0) SetEncoding(nType);
    return TRUE;
}

void CBFViewCtrl::OnViewCommand(UINT nId) { RunViewCommand(nId); }

// Below the row that holds the selection's first byte, the menu leaves that row in sight.
CPoint CBFViewCtrl::KeyboardMenuPoint() const {
    POINT pt = {0, 0};
    if (HasSelectedBytes()) {
        const LONGLONG nRow = RowOnScreen(m_pMode->SelStart() - 1);
        if (nRow >= 0) {
            pt.x = m_pMode->LeftMargin();
            pt.y = static_cast<LONG>((nRow - m_pMode->TopLine() + 1) * LineHeight());
        }
    }
    ::ClientToScreen(m_hWnd, &pt);
    return CPoint(pt);
}

void CBFViewCtrl::OnContextMenu(CWnd*, CPoint pos) {
    const bool bKeyboard = pos.x == -1 && pos.y == -1;
    if (!bKeyboard &&
        SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y))) != HTCLIENT) {
        // A scroll bar or the border: the system's, or the parent's, menu.
        Default();
        return;
    }
    if (bKeyboard) pos = KeyboardMenuPoint();
    if (::GetFocus() != m_hWnd) SetFocus();
    ScopedMenu menu(::CreatePopupMenu());
    if (!menu || !ViewCommands::Append(menu.Get(), MenuState())) return;
    const HWND hWnd = m_hWnd;
    const UINT nId = static_cast<UINT>(::TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN |
                                                            TPM_TOPALIGN, pos.x, pos.y, 0, hWnd, nullptr));
    // The menu's loop runs every message: the window may have gone meanwhile.
    if (nId != 0 && m_hWnd == hWnd && ::IsWindow(hWnd)) RunViewCommand(nId);
}
