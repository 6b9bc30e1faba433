#include "framework/CDialogKeyRouter.h"

#include <algorithm>
#include <new>
#include <vector>

#include "framework/CDialog.h"
#include "framework/UniqueHandle.h"

namespace {

// One per thread that has modeless dialogs; it goes with the last of them. A dialog may be
// destroyed while its own key is being routed (Escape closes it), so the state lives on until
// the outermost routing call has returned.
struct RouterState {
    ScopedHook hook;
    std::vector<CDialog*> dialogs;
    int nRouting = 0;
};
thread_local RouterState* t_pState = nullptr;

void DropStateIfUnused() noexcept {
    RouterState* pState = t_pState;
    if (pState && pState->dialogs.empty() && pState->nRouting == 0) {
        t_pState = nullptr;
        delete pState;
    }
}

// The key strokes, and Alt+letter for mnemonics. Characters that reach the loop anyway (posted
// by someone else) are left to it.
bool IsRouted(UINT message) noexcept {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return true;
    default:
        return false;
    }
}

CDialog* DialogFor(const RouterState& state, HWND hWnd) noexcept {
    if (!hWnd) return nullptr;
    for (CDialog* pDlg : state.dialogs) {
        const HWND hDlg = pDlg->GetSafeHwnd();
        if (hDlg && (hDlg == hWnd || ::IsChild(hDlg, hWnd))) return pDlg;
    }
    return nullptr;
}

// The keys IsDialogMessage itself may act on (moving, the default button, Cancel), the ones
// the input method translates, and any that come with Alt: theirs to run as the system does.
bool IsDialogManagerKey(const MSG& msg) noexcept {
    if (msg.message != WM_KEYDOWN) return true;
    switch (LOWORD(msg.wParam)) {
    case VK_TAB:
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PROCESSKEY:
        return true;
    default:
        return false;
    }
}

// What TranslateMessage would post for the key, delivered now and in Unicode. Each character
// goes through the dialog manager too, which matches mnemonics of controls that take none.
void TypeKey(HWND hDlg, const MSG& key) noexcept {
    const HWND hWnd = key.hwnd;
    ::DispatchMessageW(&key);
    WCHAR chars[8] = {};
    int nChars = 0;
    if (LOWORD(key.wParam) == VK_PACKET) {
        chars[0] = HIWORD(key.lParam);  // SendInput's KEYEVENTF_UNICODE character
        nChars = chars[0] ? 1 : 0;
    } else {
        BYTE state[256];
        if (!::GetKeyboardState(state)) return;
        nChars = ::ToUnicode(static_cast<UINT>(key.wParam), HIWORD(key.lParam), state, chars, 8, 0);
    }
    UINT message = WM_CHAR;
    if (nChars < 0) {  // a dead key: the character it will change comes with the next stroke
        message = WM_DEADCHAR;
        nChars = 1;
    }
    for (int i = 0; i < nChars && i < 8; ++i) {
        if (!::IsWindow(hWnd)) return;
        MSG ch = key;
        ch.message = message;
        ch.wParam = chars[i];
        if (!::IsWindow(hDlg) || !::IsDialogMessageW(hDlg, &ch)) ::SendMessageW(hWnd, message, ch.wParam, ch.lParam);
    }
}

}  // namespace

BOOL CDialogKeyRouter::DialogMessage(HWND hDlg, MSG* pMsg) noexcept {
    if (!hDlg || !pMsg) return FALSE;
    const HWND hWnd = pMsg->hwnd;
    if (!IsDialogManagerKey(*pMsg) && hWnd && (hWnd == hDlg || ::IsChild(hDlg, hWnd))) {
        TypeKey(hDlg, *pMsg);
        return TRUE;
    }
    return ::IsDialogMessageW(hDlg, pMsg);
}

bool CDialogKeyRouter::Add(CDialog* pDlg) noexcept {
    if (!pDlg || !pDlg->GetSafeHwnd()) return false;
    if (!t_pState) {
        auto* pState = new (std::nothrow) RouterState;
        if (!pState) return false;
        pState->hook.Reset(
            ::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageProc, nullptr, ::GetCurrentThreadId()));
        if (!pState->hook) {
            delete pState;
            return false;
        }
        t_pState = pState;
    }
    auto& dialogs = t_pState->dialogs;
    if (std::find(dialogs.begin(), dialogs.end(), pDlg) != dialogs.end()) return true;
    try {
        dialogs.push_back(pDlg);
    } catch (...) {
        DropStateIfUnused();
        return false;
    }
    return true;
}

void CDialogKeyRouter::Remove(CDialog* pDlg) noexcept {
    if (!t_pState) return;
    auto& dialogs = t_pState->dialogs;
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), pDlg), dialogs.end());
    DropStateIfUnused();
}

bool CDialogKeyRouter::IsHooked() noexcept { return t_pState != nullptr; }

// Runs inside GetMessage or PeekMessage of whatever loop pumps the thread: nothing thrown may
// leave it. Only messages being removed are routed, or a peek would run a key twice.
LRESULT CALLBACK CDialogKeyRouter::GetMessageProc(int nCode, WPARAM wParam, LPARAM lParam) {
    RouterState* pState = t_pState;
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pState && pMsg && IsRouted(pMsg->message)) {
        if (CDialog* pDlg = DialogFor(*pState, pMsg->hwnd)) {
            ++pState->nRouting;
            BOOL bTaken = FALSE;
            try {
                bTaken = pDlg->PreTranslateMessage(pMsg);
            } catch (...) {
                bTaken = TRUE;  // the key has done what it could; the loop must not run it again
            }
            --pState->nRouting;
            if (bTaken) {
                pMsg->message = WM_NULL;
                pMsg->wParam = 0;
                pMsg->lParam = 0;
            }
        }
    }
    const LRESULT lResult = ::CallNextHookEx(pState ? pState->hook.Get() : nullptr, nCode, wParam, lParam);
    DropStateIfUnused();
    return lResult;
}
