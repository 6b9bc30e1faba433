#pragma once
// Drives the shell's browse-for-folder dialog that the constructing thread is about to
// show. A second thread waits for the dialog, runs a script on it, and cancels it itself
// when it stays open past the timeout, so a test fails instead of hanging in the modal loop.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class PickerDriver {
public:
    // Runs on the driver's thread with the dialog's window; it ends with Press(IDOK/IDCANCEL).
    using Script = std::function<void(HWND hDialog)>;

    explicit PickerDriver(Script script, DWORD dwTimeoutMs = 20000);
    ~PickerDriver();
    PickerDriver(const PickerDriver&) = delete;
    PickerDriver& operator=(const PickerDriver&) = delete;

    // Call once the dialog call returned: joins the thread. Empty when the script ran and
    // the dialog closed; otherwise what went wrong. A browse call that the watchdog cannot
    // end (no dialog to cancel, or a cancel ignored) ends the process with exit code 3.
    std::string Finish();

    // Browse dialogs found by any driver in this process so far.
    static int DialogsSeen() { return s_nDialogsSeen; }

    // Script helpers, run on the driver's thread.
    // Selects the folder at a drive-letter path in the tree, expanding the way down from
    // the computer; true once it is the tree's selection.
    static bool SelectPath(HWND hDialog, const char* pszPath);
    // Moves the tree's selection to the parent of the selected item, as a click would.
    static bool SelectParentItem(HWND hDialog);
    // Whether the tree's selection is the folder at a drive-letter path: the items from the
    // computer down show that path's folders.
    static bool IsSelected(HWND hDialog, const std::string& path);
    // The texts of the items from the tree's top down to its selection.
    static std::vector<std::string> SelectionChain(HWND hDialog);
    // A child window of the dialog whose text is exactly pszText.
    static bool ShowsText(HWND hDialog, const char* pszText);
    static bool IsButtonEnabled(HWND hDialog, int nId);
    // Clicks a button; false, doing nothing, when it is greyed out.
    static bool Press(HWND hDialog, int nId);

private:
    void Run();
    void Abandon();
    HWND FindDialog() const;

    Script m_script;
    DWORD m_dwTimeoutMs;
    DWORD m_dwUiThread;
    std::string m_error;
    std::atomic<bool> m_bReturned{false};
    std::thread m_thread;
    static std::atomic<int> s_nDialogsSeen;
};
