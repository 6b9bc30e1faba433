#pragma once
// Keys for modeless dialogs inside message loops we do not own: a host's loop, or the modal
// loop of a dialog that knows nothing of ours, would hand a modeless dialog's keys straight to
// its controls, so Tab, Enter and Escape would do nothing. While at least one modeless dialog
// of ours exists on a thread, a WH_GETMESSAGE hook of that thread gives each key stroke meant
// for such a dialog, or a control in it, to the dialog's PreTranslateMessage (the dialog
// manager's IsDialogMessage), and turns a message it took into WM_NULL for the loop.
// A key stroke that types is translated here, not by the loop: an ANSI loop (GetMessageA,
// DispatchMessageA) would hand a Unicode edit a '?' for every letter its code page lacks.

#include <windows.h>

class CDialog;

class CDialogKeyRouter {
public:
    // The dialog's window must exist. FALSE when the hook cannot be set or memory is short.
    static bool Add(CDialog* pDlg) noexcept;
    // Harmless for a dialog that was never added. The hook goes with the thread's last dialog.
    static void Remove(CDialog* pDlg) noexcept;
    // Whether this thread has the hook now.
    static bool IsHooked() noexcept;

    // A dialog's keyboard message as the dialog manager runs it (IsDialogMessageW), except a
    // key stroke of a window in the dialog that the manager does not act on itself: that one
    // is dispatched, and the characters it types (ToUnicode with the keyboard's state, or the
    // character a VK_PACKET carries) go to the window as Unicode WM_CHAR at once. TRUE when
    // the message was run; it must then not be run again.
    static BOOL DialogMessage(HWND hDlg, MSG* pMsg) noexcept;

private:
    static LRESULT CALLBACK GetMessageProc(int nCode, WPARAM wParam, LPARAM lParam);
};
