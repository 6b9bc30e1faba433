#include "tests/support/PatchDialogDriver.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "res/resource.h"
#include "tests/support/PickerDriver.h"
#include "tests/support/ViewerFixture.h"
#include "uidriver/WindowWait.h"

namespace {

const DWORD kSendTimeoutMs = 5000;
const DWORD kPickerWaitMs = 10000;
const WPARAM kRunMagic = 0x52554E21;
const int kViewerId = IDC_VIEWER;
const int kFoldersId = IDC_FOLDERS;
const int kPatchesId = IDC_PATCHES;
const int kLaunchId = IDC_LAUNCH;

// 0 when the message could not be delivered in time.
DWORD_PTR Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* pDelivered = nullptr) {
    DWORD_PTR result = 0;
    const bool ok = SendMessageTimeoutA(hwnd, msg, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result) != 0;
    if (pDelivered) *pDelivered = ok;
    return ok ? result : 0;
}

UINT RunMessage() {
    static const UINT msg = RegisterWindowMessageA("VortaneTests.PatchDialogDriver.Run");
    return msg;
}

bool IsPatchDialog(HWND hwnd) {
    if (!WindowWait::IsShownDialog(hwnd)) return false;
    HWND hViewer = GetDlgItem(hwnd, kViewerId);
    return hViewer && WindowWait::ClassOf(hViewer) == "CBFViewCtrl";
}

bool IsPicker(HWND hwnd) {
    return WindowWait::IsShownDialog(hwnd) && FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr);
}

std::vector<std::string> Items(HWND hCtrl, UINT countMsg, UINT lenMsg, UINT textMsg) {
    std::vector<std::string> out;
    const LRESULT n = static_cast<LRESULT>(Send(hCtrl, countMsg, 0, 0));
    for (LRESULT i = 0; i < n; ++i) {
        const LRESULT len = static_cast<LRESULT>(Send(hCtrl, lenMsg, i, 0));
        if (len < 0) break;
        std::string text(static_cast<size_t>(len) + 1, '\0');
        Send(hCtrl, textMsg, i, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(strnlen(text.c_str(), text.size()));
        out.push_back(text);
    }
    return out;
}

int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return static_cast<int>(i);
    return -1;
}

}  // namespace

PatchDialogDriver::PatchDialogDriver(Script script, DWORD dwTimeoutMs)
    : m_script(std::move(script)), m_dwTimeoutMs(dwTimeoutMs), m_dwUiThread(GetCurrentThreadId()) {
    static std::once_flag s_warmed;
    std::call_once(s_warmed, [] {
        WindowWait::PrepareDrivenThread();
        RunMessage();
    });
    m_hook.Reset(SetWindowsHookExA(WH_CALLWNDPROC, &CallWndHook, nullptr, m_dwUiThread));
    m_thread = std::thread([this] { Run(); });
}

PatchDialogDriver::~PatchDialogDriver() { Finish(); }

std::string PatchDialogDriver::Finish() {
    m_bReturned = true;
    if (m_thread.joinable()) m_thread.join();
    return m_error;
}

HWND PatchDialogDriver::FindDialog() const { return WindowWait::FindThreadWindow(m_dwUiThread, IsPatchDialog); }

void PatchDialogDriver::Run() {
    const DWORD dwStart = GetTickCount();
    auto left = [&] { return WindowWait::Left(dwStart, m_dwTimeoutMs); };

    HWND hDialog = nullptr;
    WindowWait::Until([&] { return m_bReturned || (hDialog = FindDialog()) != nullptr; }, left(), 2);
    if (!hDialog) {
        if (m_bReturned) {
            m_error = "the patch dialog never appeared";
            return;
        }
        m_error = "timed out waiting for the patch dialog";
        CloseAll(nullptr);
        return;
    }
    m_bSeen = true;
    try {
        m_script(hDialog);
    } catch (...) {
        m_error = "the script threw";
    }
    if (WindowWait::Until([&] { return m_bReturned.load(); }, left(), 2)) return;
    if (m_error.empty()) m_error = "the patch dialog stayed open: closed by the watchdog";
    CloseAll(hDialog);
}

void PatchDialogDriver::CloseAll(HWND hDialog) {
    auto cancelled = [&] {
        if (m_bReturned) return true;
        // Innermost first: the dialog's own loop runs only once what it opened has closed.
        const std::vector<HWND> others = WindowWait::ThreadWindows(
            m_dwUiThread, [hDialog](HWND h) { return h != hDialog && WindowWait::IsShownDialog(h); });
        for (HWND h : others) PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (others.empty() && hDialog) PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return WindowWait::Until([&] { return m_bReturned.load(); }, 250);
    };
    if (!WindowWait::Until(cancelled, kSendTimeoutMs, 0)) Abandon("the pop-up sequence did not end when cancelled");
}

void PatchDialogDriver::Abandon(const char* pszWhy) {
    // The test's thread is stuck where nothing reaches it: end the process as a failure
    // rather than hang. TerminateProcess, because a stuck thread may hold the loader lock.
    fprintf(stderr, "PatchDialogDriver: %s (%s); ending the test process\n", pszWhy, m_error.c_str());
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
}

LRESULT CALLBACK PatchDialogDriver::CallWndHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION) {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (cwp->message == RunMessage() && cwp->wParam == kRunMagic) {
            try {
                (*reinterpret_cast<const std::function<void()>*>(cwp->lParam))();
            } catch (...) {
            }
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

bool PatchDialogDriver::RunOnDialogThread(HWND hDialog, const std::function<void()>& fn) {
    bool bDelivered = false;
    Send(hDialog, RunMessage(), kRunMagic, reinterpret_cast<LPARAM>(&fn), &bDelivered);
    if (!bDelivered) {
        // fn may still run later on the dialog's thread, and it lives on this stack.
        fprintf(stderr, "PatchDialogDriver: the dialog's thread stopped answering; ending the test process\n");
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    return bDelivered;
}

std::string PatchDialogDriver::Text(HWND hDialog, int nId) {
    HWND hwnd = nId ? GetDlgItem(hDialog, nId) : hDialog;
    if (!hwnd) return "<no control " + std::to_string(nId) + ">";
    return WindowWait::TextOf(hwnd, kSendTimeoutMs);
}

std::vector<std::string> PatchDialogDriver::FolderItems(HWND hDialog) {
    return Items(GetDlgItem(hDialog, kFoldersId), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

int PatchDialogDriver::FolderSelection(HWND hDialog) {
    return static_cast<int>(Send(GetDlgItem(hDialog, kFoldersId), CB_GETCURSEL, 0, 0));
}

std::vector<std::string> PatchDialogDriver::PatchItems(HWND hDialog) {
    return Items(GetDlgItem(hDialog, kPatchesId), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> PatchDialogDriver::SelectedPatches(HWND hDialog) {
    HWND hList = GetDlgItem(hDialog, kPatchesId);
    const LRESULT n = static_cast<LRESULT>(Send(hList, LB_GETSELCOUNT, 0, 0));
    std::vector<int> indices(n > 0 ? static_cast<size_t>(n) : 0);
    if (n > 0) {
        const LRESULT got = static_cast<LRESULT>(Send(hList, LB_GETSELITEMS, n, reinterpret_cast<LPARAM>(indices.data())));
        indices.resize(got > 0 && got <= n ? static_cast<size_t>(got) : 0);
    }
    const std::vector<std::string> items = PatchItems(hDialog);
    std::vector<std::string> out;
    for (int i : indices)
        if (i >= 0 && static_cast<size_t>(i) < items.size()) out.push_back(items[static_cast<size_t>(i)]);
    return out;
}

bool PatchDialogDriver::SelectFolder(HWND hDialog, const std::string& item) {
    const int i = IndexOf(FolderItems(hDialog), item);
    HWND hCombo = GetDlgItem(hDialog, kFoldersId);
    if (i < 0 || static_cast<int>(Send(hCombo, CB_SETCURSEL, i, 0)) != i) return false;
    Send(hDialog, WM_COMMAND, MAKEWPARAM(kFoldersId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    return true;
}

bool PatchDialogDriver::ClickPatch(HWND hDialog, const std::string& item, WPARAM keys) {
    const int i = IndexOf(PatchItems(hDialog), item);
    HWND hList = GetDlgItem(hDialog, kPatchesId);
    if (i < 0 || !hList) return false;
    RECT rcClient = {}, rcItem = {};
    GetClientRect(hList, &rcClient);
    auto itemShown = [&] {
        return Send(hList, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rcItem)) != static_cast<DWORD_PTR>(LB_ERR) &&
               rcItem.top >= rcClient.top && rcItem.bottom <= rcClient.bottom && rcItem.bottom > rcItem.top;
    };
    // What the scroll bar would do first.
    if (!itemShown()) Send(hList, LB_SETTOPINDEX, i, 0);
    if (!itemShown()) return false;
    const LPARAM at = MAKELPARAM((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);
    bool bDown = false, bUp = false;
    Send(hList, WM_LBUTTONDOWN, MK_LBUTTON | keys, at, &bDown);
    Send(hList, WM_LBUTTONUP, keys, at, &bUp);
    return bDown && bUp;
}

bool PatchDialogDriver::SetLaunch(HWND hDialog, bool bChecked) {
    HWND hBox = GetDlgItem(hDialog, kLaunchId);
    if (!hBox) return false;
    Send(hBox, BM_SETCHECK, bChecked ? BST_CHECKED : BST_UNCHECKED, 0);
    return IsLaunchChecked(hDialog) == bChecked;
}

bool PatchDialogDriver::IsLaunchChecked(HWND hDialog) {
    return Send(GetDlgItem(hDialog, kLaunchId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool PatchDialogDriver::Press(HWND hDialog, int nId) {
    HWND hButton = GetDlgItem(hDialog, nId);
    if (!hButton || !IsWindowEnabled(hButton)) return false;
    return PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(hButton)) != 0;
}

HWND PatchDialogDriver::WaitForPicker(HWND hDialog) {
    const DWORD dwThread = GetWindowThreadProcessId(hDialog, nullptr);
    HWND hPicker = nullptr;
    WindowWait::Until([&] { return (hPicker = WindowWait::FindThreadWindow(dwThread, IsPicker)) != nullptr; },
                      kPickerWaitMs, 5);
    return hPicker;
}

bool PatchDialogDriver::AnswerPicker(HWND hPicker, const char* pszPath) {
    bool bAsked = true;
    if (pszPath) {
        bAsked = PickerDriver::SelectPath(hPicker, pszPath) && PickerDriver::Press(hPicker, IDOK);
        if (!bAsked) PickerDriver::Press(hPicker, IDCANCEL);
    } else {
        bAsked = PickerDriver::Press(hPicker, IDCANCEL);
    }
    return WindowWait::Until([hPicker] { return !IsWindow(hPicker); }, kPickerWaitMs, 5) && bAsked;
}

bool PatchDialogDriver::Browse(HWND hDialog, int nButton, const char* pszPath) {
    if (!Press(hDialog, nButton)) return false;
    HWND hPicker = WaitForPicker(hDialog);
    return hPicker && AnswerPicker(hPicker, pszPath);
}

std::string PatchDialogDriver::ViewerText(HWND hDialog) {
    HWND hViewer = GetDlgItem(hDialog, kViewerId);
    if (!hViewer) return "<no viewer>";
    ClipboardTestLock lock;
    PutClipboardText(kClipboardUntouched);
    // The viewer reads Ctrl from its own thread's key state.
    RunOnDialogThread(hDialog, [hViewer] {
        HeldKeys ctrl({VK_CONTROL});
        SendMessageA(hViewer, WM_KEYDOWN, 'A', 1);
        SendMessageA(hViewer, WM_KEYUP, 'A', 0xC0000001);
        SendMessageA(hViewer, WM_KEYDOWN, 'C', 1);
        SendMessageA(hViewer, WM_KEYUP, 'C', 0xC0000001);
    });
    return ClipboardText().second;
}
