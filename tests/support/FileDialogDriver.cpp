#include "tests/support/FileDialogDriver.h"

#include <dlgs.h>

#include <cstdio>
#include <cstring>

#include "tests/support/PickerDriver.h"
#include "uidriver/WindowWait.h"

namespace {

const DWORD kSendTimeoutMs = 5000;

// Every message to the dialog's thread has a time limit, so a stuck dialog cannot stop the
// driver (and its watchdog) as well.
std::string TextOf(HWND hwnd) { return WindowWait::TextOf(hwnd, kSendTimeoutMs); }

bool IsClass(HWND hwnd, const char* pszClass) { return _stricmp(WindowWait::ClassOf(hwnd).c_str(), pszClass) == 0; }

// The explorer-style dialog has a combo box (with an edit inside, sometimes in a ComboBoxEx),
// the old style a plain edit.
HWND NameEdit(HWND hDialog) {
    if (HWND hBox = GetDlgItem(hDialog, cmb13)) {
        if (IsClass(hBox, "Edit")) return hBox;
        if (HWND hCombo = FindWindowExA(hBox, nullptr, "ComboBox", nullptr))
            return FindWindowExA(hCombo, nullptr, "Edit", nullptr);
        return FindWindowExA(hBox, nullptr, "Edit", nullptr);
    }
    return GetDlgItem(hDialog, edt1);
}

BOOL CALLBACK LongestStatic(HWND hwnd, LPARAM lp) {
    auto* best = reinterpret_cast<std::string*>(lp);
    if (!IsClass(hwnd, "Static")) return TRUE;
    const std::string text = TextOf(hwnd);
    if (text.size() > best->size()) *best = text;
    return TRUE;
}

}  // namespace

FileDialogDriver::FileDialogDriver(Action action, std::string typedName, int nOverwriteAnswer,
                                   Prepare prepare, DWORD dwTimeoutMs)
    : m_action(action),
      m_typed(std::move(typedName)),
      m_nAnswer(nOverwriteAnswer),
      m_prepare(std::move(prepare)),
      m_dwTimeoutMs(dwTimeoutMs),
      m_dwUiThread(GetCurrentThreadId()) {
    WindowWait::PrepareDrivenThread();
    m_thread = std::thread([this] { Run(); });
}

FileDialogDriver::~FileDialogDriver() { Finish(); }

std::string FileDialogDriver::Finish() {
    m_bReturned = true;
    if (m_thread.joinable()) m_thread.join();
    return m_error;
}

HWND FileDialogDriver::FindFileDialog() const {
    return WindowWait::FindThreadWindow(m_dwUiThread, [](HWND h) { return WindowWait::IsShownDialog(h) && NameEdit(h); });
}

HWND FileDialogDriver::FindBoxOwnedBy(HWND hDialog) const {
    return WindowWait::FindThreadWindow(m_dwUiThread, [hDialog](HWND h) {
        return h != hDialog && WindowWait::IsShownDialog(h) && GetWindow(h, GW_OWNER) == hDialog && !NameEdit(h);
    });
}

void FileDialogDriver::Run() {
    m_dwStart = GetTickCount();
    auto returned = [&] { return m_bReturned.load(); };
    HWND hDialog = nullptr;
    WindowWait::Until([&] { return m_bReturned || (hDialog = FindFileDialog()) != nullptr; }, m_dwTimeoutMs);
    if (!hDialog) {
        if (m_bReturned) {
            m_error = "the file dialog never appeared";
        } else {
            m_error = "timed out waiting for the file dialog";
            Abandon();
        }
        return;
    }
    m_title = TextOf(hDialog);
    m_proposed = TextOf(NameEdit(hDialog));
    if (m_prepare) m_prepare(hDialog);
    Act(hDialog);

    if (WindowWait::Until(returned, WindowWait::Left(m_dwStart, m_dwTimeoutMs))) return;
    if (m_error.empty()) m_error = "the file dialog stayed open: cancelled by the watchdog";
    // A message box first: the dialog under it takes no commands.
    for (int i = 0; i < 2 && !m_bReturned; ++i) {
        for (HWND h : WindowWait::ThreadWindows(m_dwUiThread, WindowWait::IsShownDialog))
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        WindowWait::Until(returned, kSendTimeoutMs / 2);
    }
    if (!m_bReturned) Abandon();
}

void FileDialogDriver::Act(HWND hDialog) {
    if (m_action == Action::Cancel) {
        if (!PickerDriver::Press(hDialog, IDCANCEL)) m_error = "Cancel is greyed out";
        return;
    }
    HWND hEdit = NameEdit(hDialog);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_typed.c_str()), SMTO_NORMAL,
                        kSendTimeoutMs, &result);
    if (TextOf(hEdit) != m_typed) {
        m_error = "the file name box did not take the name";
        PickerDriver::Press(hDialog, IDCANCEL);
        return;
    }
    if (!PickerDriver::Press(hDialog, IDOK)) {
        m_error = "Save is greyed out";
        PickerDriver::Press(hDialog, IDCANCEL);
        return;
    }
    if (!AnswerQuestion(hDialog)) PickerDriver::Press(hDialog, IDCANCEL);
}

// Waits until the dialog closes or asks something. False when the dialog is left open and
// should be cancelled: the question was answered No, or could not be answered as asked.
bool FileDialogDriver::AnswerQuestion(HWND hDialog) {
    HWND hBox = nullptr;
    WindowWait::Until([&] { return m_bReturned || !IsWindow(hDialog) || (hBox = FindBoxOwnedBy(hDialog)) != nullptr; },
                      WindowWait::Left(m_dwStart, m_dwTimeoutMs));
    if (!hBox) return true;
    m_bQuestion = true;
    EnumChildWindows(hBox, LongestStatic, reinterpret_cast<LPARAM>(&m_questionText));
    if (!PickerDriver::Press(hBox, m_nAnswer)) {
        m_error = "the question has no button " + std::to_string(m_nAnswer) + " to press";
        PickerDriver::Press(hBox, IDCANCEL);
    } else if (m_nAnswer == IDYES) {
        return true;
    }
    // The dialog takes commands again once the box is gone.
    WindowWait::Until([&] { return m_bReturned || !IsWindow(hBox); }, WindowWait::Left(m_dwStart, m_dwTimeoutMs));
    return false;
}

void FileDialogDriver::Abandon() {
    // The test's thread is stuck where nothing can reach it: end the process as a failure
    // rather than hang. TerminateProcess, because a stuck thread may hold the loader lock.
    fprintf(stderr, "FileDialogDriver: %s; ending the test process\n", m_error.c_str());
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
}
