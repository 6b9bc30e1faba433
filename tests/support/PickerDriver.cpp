#include "tests/support/PickerDriver.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "uidriver/WindowWait.h"

std::atomic<int> PickerDriver::s_nDialogsSeen{0};

namespace {

const DWORD kSendTimeoutMs = 5000;
// A folder's items may take a while to show on a busy machine.
const DWORD kChildWaitMs = 10000;

// Every message to the dialog's thread has a time limit, so a stuck dialog cannot stop
// the driver (and its watchdog) as well. 0 when the message could not be delivered.
DWORD_PTR Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(hwnd, msg, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result)) return 0;
    return result;
}

HWND FindTree(HWND hDialog) { return FindWindowExA(hDialog, nullptr, "SysTreeView32", nullptr); }

HTREEITEM NextItem(HWND hTree, UINT code, HTREEITEM item = nullptr) {
    return reinterpret_cast<HTREEITEM>(Send(hTree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

std::string ItemText(HWND hTree, HTREEITEM item) {
    char text[MAX_PATH] = {};
    TVITEMA tvi = {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = text;
    tvi.cchTextMax = sizeof text;
    if (!item || !Send(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi))) return "";
    return text;
}

HTREEITEM SiblingShowing(HWND hTree, HTREEITEM first, const std::string& text) {
    for (HTREEITEM item = first; item; item = NextItem(hTree, TVGN_NEXT, item))
        if (ItemText(hTree, item) == text) return item;
    return nullptr;
}

// Expands parent, as a click on its button would, and finds the child shown as text.
HTREEITEM ExpandToChild(HWND hTree, HTREEITEM parent, const std::string& text) {
    HTREEITEM child = nullptr;
    WindowWait::Until([&] {
        Send(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
        child = SiblingShowing(hTree, NextItem(hTree, TVGN_CHILD, parent), text);
        return child != nullptr;
    }, kChildWaitMs, 20);
    return child;
}

std::string DisplayName(const char* pszPath) {
    SHFILEINFOA info = {};
    return SHGetFileInfoA(pszPath, 0, &info, sizeof info, SHGFI_DISPLAYNAME) ? info.szDisplayName : "";
}

std::string ComputerDisplayName() {
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidl))) return "";
    SHFILEINFOA info = {};
    const bool ok = SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof info,
                                   SHGFI_PIDL | SHGFI_DISPLAYNAME) != 0;
    CoTaskMemFree(pidl);
    return ok ? info.szDisplayName : "";
}

// "C:\a\b\" gives "C:\", "C:\a", "C:\a\b": the folders on the way down from the drive.
std::vector<std::string> FoldersDownTo(const std::string& path) {
    std::vector<std::string> out;
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return out;
    out.push_back(path.substr(0, 3));
    size_t start = 3;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) out.push_back(path.substr(0, end));
        start = end + 1;
    }
    return out;
}

// The folder tree tells the browse dialog from a message box.
bool IsBrowseDialog(HWND hwnd) { return WindowWait::IsShownDialog(hwnd) && FindTree(hwnd); }

struct TextSearch {
    const char* text;
    bool found = false;
};

BOOL CALLBACK FindText(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<TextSearch*>(lp);
    if (WindowWait::TextOf(hwnd, kSendTimeoutMs) != s->text) return TRUE;
    s->found = true;
    return FALSE;
}

}  // namespace

PickerDriver::PickerDriver(Script script, DWORD dwTimeoutMs)
    : m_script(std::move(script)),
      m_dwTimeoutMs(dwTimeoutMs),
      m_dwUiThread(GetCurrentThreadId()) {
    WindowWait::PrepareDrivenThread();
    m_thread = std::thread([this] { Run(); });
}

PickerDriver::~PickerDriver() { Finish(); }

std::string PickerDriver::Finish() {
    m_bReturned = true;
    if (m_thread.joinable()) m_thread.join();
    return m_error;
}

HWND PickerDriver::FindDialog() const { return WindowWait::FindThreadWindow(m_dwUiThread, IsBrowseDialog); }

void PickerDriver::Run() {
    const DWORD dwStart = GetTickCount();
    auto left = [&] { return WindowWait::Left(dwStart, m_dwTimeoutMs); };
    auto returned = [&] { return m_bReturned.load(); };

    HWND hDialog = nullptr;
    WindowWait::Until([&] { return m_bReturned || (hDialog = FindDialog()) != nullptr; }, left());
    if (!hDialog) {
        if (m_bReturned) {
            m_error = "the browse dialog never appeared";
        } else {
            m_error = "timed out waiting for the browse dialog";
            Abandon();
        }
        return;
    }
    ++s_nDialogsSeen;
    m_script(hDialog);

    if (WindowWait::Until(returned, left())) return;
    m_error = "the browse dialog stayed open: cancelled by the watchdog";
    PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!WindowWait::Until(returned, kSendTimeoutMs)) Abandon();
}

void PickerDriver::Abandon() {
    // The test's thread is stuck where nothing can reach it: end the process as a failure
    // rather than hang. TerminateProcess, because a stuck thread may hold the loader lock.
    fprintf(stderr, "PickerDriver: %s; ending the test process\n", m_error.c_str());
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
}

bool PickerDriver::SelectPath(HWND hDialog, const char* pszPath) {
    // Down the tree by the names it shows, as a user clicks: Wine's BFFM_SETSELECTION walk
    // sometimes stops at the computer, more often when the machine is busy.
    HWND hTree = FindTree(hDialog);
    const std::string computer = ComputerDisplayName();
    if (!hTree || computer.empty()) return false;
    // The desktop's items are the tree's top level.
    HTREEITEM item = SiblingShowing(hTree, NextItem(hTree, TVGN_ROOT), computer);
    for (const std::string& folder : FoldersDownTo(pszPath)) {
        const std::string name = DisplayName(folder.c_str());
        if (!item || name.empty()) return false;
        item = ExpandToChild(hTree, item, name);
    }
    return item && Send(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) &&
           NextItem(hTree, TVGN_CARET) == item;
}

bool PickerDriver::SelectParentItem(HWND hDialog) {
    HWND hTree = FindTree(hDialog);
    HTREEITEM item = hTree ? NextItem(hTree, TVGN_CARET) : nullptr;
    HTREEITEM parent = item ? NextItem(hTree, TVGN_PARENT, item) : nullptr;
    return parent && Send(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(parent)) &&
           NextItem(hTree, TVGN_CARET) == parent;
}

std::vector<std::string> PickerDriver::SelectionChain(HWND hDialog) {
    std::vector<std::string> chain;
    HWND hTree = FindTree(hDialog);
    for (HTREEITEM item = hTree ? NextItem(hTree, TVGN_CARET) : nullptr; item; item = NextItem(hTree, TVGN_PARENT, item))
        chain.insert(chain.begin(), ItemText(hTree, item));
    return chain;
}

bool PickerDriver::IsSelected(HWND hDialog, const std::string& path) {
    // The desktop's items are the tree's top level: the computer is one of them.
    std::vector<std::string> expected = {ComputerDisplayName()};
    for (const std::string& folder : FoldersDownTo(path)) expected.push_back(DisplayName(folder.c_str()));
    return expected.size() > 1 && SelectionChain(hDialog) == expected;
}

bool PickerDriver::ShowsText(HWND hDialog, const char* pszText) {
    TextSearch s{pszText};
    EnumChildWindows(hDialog, FindText, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool PickerDriver::IsButtonEnabled(HWND hDialog, int nId) {
    HWND hButton = GetDlgItem(hDialog, nId);
    return hButton && IsWindowEnabled(hButton);
}

bool PickerDriver::Press(HWND hDialog, int nId) {
    // As a click would: a greyed-out button cannot be pressed.
    if (!IsButtonEnabled(hDialog, nId)) return false;
    return PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(hDialog, nId))) != 0;
}
