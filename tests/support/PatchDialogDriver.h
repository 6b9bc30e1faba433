#pragma once
// Drives the plug-in's patch dialog that the constructing thread is about to show through
// the pop-up sequence. A second thread waits for the dialog, runs a script on it, and closes
// it itself when it stays open past the timeout (the pickers and message boxes it opened
// first), so a failing test ends instead of hanging in the modal loop.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/UniqueHandle.h"

class PatchDialogDriver {
public:
    // Runs on the driver's thread with the dialog's window. It may end the dialog (Press with
    // IDOK or IDCANCEL); if it does not, the watchdog does, and Finish reports it.
    using Script = std::function<void(HWND hDialog)>;

    explicit PatchDialogDriver(Script script, DWORD dwTimeoutMs = 20000);
    ~PatchDialogDriver();
    PatchDialogDriver(const PatchDialogDriver&) = delete;
    PatchDialogDriver& operator=(const PatchDialogDriver&) = delete;

    // Call once the pop-up sequence returned: joins the thread. Empty when the dialog showed,
    // the script ran and the dialog closed without the watchdog; otherwise what went wrong.
    // A sequence that the watchdog cannot end ends the process with exit code 3.
    std::string Finish();
    // Whether a patch dialog showed at all; read after Finish.
    bool DialogSeen() const { return m_bSeen; }

    // Script helpers, run on the driver's thread. Every message has a time limit.
    // The dialog's caption (nId 0) or a control's text.
    static std::string Text(HWND hDialog, int nId);
    static std::vector<std::string> FolderItems(HWND hDialog);
    static int FolderSelection(HWND hDialog);
    static std::vector<std::string> PatchItems(HWND hDialog);
    // The selected patches' texts, in list order.
    static std::vector<std::string> SelectedPatches(HWND hDialog);
    // Selects the item showing exactly this text and notifies the dialog, as a click would;
    // false when no item shows it.
    static bool SelectFolder(HWND hDialog, const std::string& item);
    static bool SelectPatch(HWND hDialog, const std::string& item) { return ClickPatch(hDialog, item); }
    // Clicks the patch's item with the mouse, the keys given held (MK_CONTROL, MK_SHIFT), as a
    // person does: the list scrolled to show it, then its button down and up in the item's
    // rectangle. False when no item shows that text.
    static bool ClickPatch(HWND hDialog, const std::string& item, WPARAM keys = 0);
    static bool SetLaunch(HWND hDialog, bool bChecked);
    static bool IsLaunchChecked(HWND hDialog);
    // Posts a button's click, so that what it opens can be answered; false, doing nothing,
    // when the button is missing or greyed out.
    static bool Press(HWND hDialog, int nId);
    // The shell's browse dialog of the dialog's thread, once it shows; null after the timeout.
    static HWND WaitForPicker(HWND hDialog);
    // Confirms the folder at pszPath in the browse dialog, or cancels it (null); true once
    // the dialog closed as asked.
    static bool AnswerPicker(HWND hPicker, const char* pszPath);
    // Press(nButton), then AnswerPicker on the browse dialog it opens.
    static bool Browse(HWND hDialog, int nButton, const char* pszPath);
    // What the viewer holds, as its keys copy it: Ctrl+A, Ctrl+C, then the clipboard's text
    // (kClipboardUntouched when nothing was copied). Takes the session's clipboard lock.
    static std::string ViewerText(HWND hDialog);
    static constexpr const char* kClipboardUntouched = "<clipboard untouched>";

private:
    void Run();
    void Abandon(const char* pszWhy);
    // Cancels the browse dialogs and message boxes of the dialog's thread, then the dialog.
    void CloseAll(HWND hDialog);
    HWND FindDialog() const;
    static LRESULT CALLBACK CallWndHook(int nCode, WPARAM wParam, LPARAM lParam);
    // Runs fn on the dialog's thread, inside its message loop.
    static bool RunOnDialogThread(HWND hDialog, const std::function<void()>& fn);

    Script m_script;
    DWORD m_dwTimeoutMs;
    DWORD m_dwUiThread;
    ScopedHook m_hook;
    std::string m_error;
    bool m_bSeen = false;
    std::atomic<bool> m_bReturned{false};
    std::thread m_thread;
};
