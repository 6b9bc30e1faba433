#include "host/DemoDriver.h"

#include <vector>

#include "host/Console.h"
#include "host/HostServices.h"
#include "host/WindowShot.h"
#include "res/resource.h"
#include "uidriver/WindowWait.h"

namespace {
// The patch dialog's controls: res/resource.h.
const int kBaseFolder = IDC_BASE_FOLDER;
const int kFolders = IDC_FOLDERS;
const int kPatches = IDC_PATCHES;
const int kReadmePath = IDC_README_PATH;
const int kLaunch = IDC_LAUNCH;
// A message box's text.
const int kMessageText = 0xFFFF;
const char kCaption[] = VORTANE_NAME;
const DWORD kWaitMs = 20000;

std::string Text(HWND hwnd) { return WindowWait::TextOf(hwnd); }

std::string ItemText(HWND ctl, UINT lenMsg, UINT textMsg, int index) {
    LRESULT n = SendMessageA(ctl, lenMsg, static_cast<WPARAM>(index), 0);
    if (n < 0 || n > 32767) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    LRESULT got = SendMessageA(ctl, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    return got < 0 ? std::string() : std::string(buf.data(), static_cast<size_t>(got > n ? n : got));
}

// The visible dialogs (class #32770) of one thread.
std::vector<HWND> DialogsOf(DWORD thread) { return WindowWait::ThreadWindows(thread, WindowWait::IsShownDialog); }

bool IsPatchDialog(HWND hwnd) { return GetDlgItem(hwnd, kFolders) && GetDlgItem(hwnd, kPatches); }

void Click(HWND dlg, int id) {
    // Posted: the button may open a message box, whose modal loop would hold a sent message.
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "." + ext;
    return path.substr(0, dot + 1) + ext;
}

// What the demo leaves behind: the file launchRom was asked to start, if it was written.
bool ReportWritten() {
    if (HostServices::LaunchCount() == 0) {
        Console::Line("demo: nothing was written (launchRom was not called)");
        return false;
    }
    std::string path = HostServices::LastLaunchPath();
    WIN32_FILE_ATTRIBUTE_DATA fa;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa)) {
        Console::Line("demo: launchRom named " + path + ", which does not exist");
        return false;
    }
    ULONGLONG size = (static_cast<ULONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
    Console::Line("demo: written " + path + " (" + std::to_string(size) + " bytes)");
    return size > 0;
}
}  // namespace

DemoDriver::DemoDriver(const HostOptions& opt)
    : m_dwDialogThread(GetCurrentThreadId()), m_patch(opt.demoPatch), m_shotFolder(opt.shotFolder) {}

DemoDriver::~DemoDriver() { Join(); }

void DemoDriver::Attach(MainWindow& window) {
    window.SetClickHooks([this](const RomEntry&) { Start(); }, [this, &window](const RomEntry&) { Finish(window); });
}

void DemoDriver::Finish(MainWindow& window) {
    Join();
    const bool ok = ReportWritten() && m_succeeded;
    // Once the window has repainted after the dialog, with the launch request in its status bar.
    window.RunLater(600, [this, &window, ok] {
        if (!m_shotFolder.empty()) {
            std::string path = m_shotFolder + "\\host.bmp", error;
            if (WindowShot::Save(window.Handle(), path, &error))
                Console::Line("demo: screenshot " + path);
            else
                Console::Line("demo: no screenshot of the host: " + error);
        }
        window.Close(ok ? 0 : 1);
    });
}

void DemoDriver::Start() {
    WindowWait::PrepareDrivenThread();
    m_thread = std::thread([this] { Run(); });
}

void DemoDriver::Join() {
    if (m_thread.joinable()) m_thread.join();
}

void DemoDriver::Say(const std::string& text) { Console::Line("demo: " + text); }

bool DemoDriver::FirstSight(HWND hwnd) {
    for (HWND seen : m_answered)
        if (seen == hwnd) return false;
    m_answered.push_back(hwnd);
    return true;
}

void DemoDriver::Run() {
    try {
        HWND dlg = WaitForPatchDialog();
        if (dlg) m_succeeded = Drive(dlg);
    } catch (...) {
        Say("the driver failed unexpectedly");
    }
}

HWND DemoDriver::WaitForPatchDialog() {
    HWND dlg = nullptr;
    const bool bEnded = WindowWait::Until([&] {
        for (HWND hwnd : DialogsOf(m_dwDialogThread)) {
            if (IsPatchDialog(hwnd)) {
                dlg = hwnd;
                return true;
            }
            if (!FirstSight(hwnd)) continue;
            if (Text(hwnd) == kCaption) {
                Say("message box: " + Text(GetDlgItem(hwnd, kMessageText)));
                Click(hwnd, IDOK);
                return true;
            }
            // The base folder is not set: the plug-in asks for it first.
            Say("the plug-in asks for its base folder (\"" + Text(hwnd) + "\"): cancelled; preset IPSBasePath");
            Click(hwnd, IDCANCEL);
        }
        return false;
    }, kWaitMs, 50);
    if (!bEnded) Say("no patch dialog appeared");
    return dlg;
}

bool DemoDriver::Drive(HWND dlg) {
    std::vector<std::string> patches;
    for (size_t start = 0; start <= m_patch.size() && !m_patch.empty();) {
        size_t end = m_patch.find('|', start);
        if (end == std::string::npos) end = m_patch.size();
        patches.push_back(m_patch.substr(start, end - start));
        start = end + 1;
    }
    if (patches.empty()) patches.push_back(FirstPatchWithReadme(dlg));
    const std::string& patch = patches.front();
    if (patch.empty()) {
        Say("no patch with a readme is listed");
        Click(dlg, IDCANCEL);
        return false;
    }
    size_t slash = patch.find_last_of('\\');
    std::string folder = slash == std::string::npos ? "\\" : "\\" + patch.substr(0, slash);
    bool chosen = ChooseFolder(dlg, folder);
    for (size_t i = 0; i < patches.size() && chosen; ++i) chosen = ChoosePatch(dlg, patches[i], i ? MK_CONTROL : 0);
    if (!chosen) {
        Click(dlg, IDCANCEL);
        return false;
    }
    std::string named = patches.front();
    for (size_t i = 1; i < patches.size(); ++i) named += ", " + patches[i];
    Say("folder " + folder + (patches.size() > 1 ? ", patches " : ", patch ") + named);
    Say("readme shown: " + Text(GetDlgItem(dlg, kReadmePath)));
    SendMessageA(GetDlgItem(dlg, kLaunch), BM_SETCHECK, BST_CHECKED, 0);

    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(800);
    if (!m_shotFolder.empty()) {
        std::string path = m_shotFolder + "\\dialog.bmp", error;
        if (WindowShot::Save(dlg, path, &error)) Say("screenshot " + path);
        else Say("no screenshot of the dialog: " + error);
    }

    HWND ok = GetDlgItem(dlg, IDOK);
    if (!ok || !IsWindowEnabled(ok)) {
        Say("OK is disabled");
        Click(dlg, IDCANCEL);
        return false;
    }
    Say("OK");
    Click(dlg, IDOK);
    return WaitForClose(dlg);
}

bool DemoDriver::ChooseFolder(HWND dlg, const std::string& folder) {
    HWND combo = GetDlgItem(dlg, kFolders);
    LRESULT i = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(folder.c_str()));
    if (i == CB_ERR) {
        Say("no folder " + folder + " in the dialog's list");
        return false;
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kFolders, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

bool DemoDriver::ChoosePatch(HWND dlg, const std::string& patch, WPARAM keys) {
    HWND list = GetDlgItem(dlg, kPatches);
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(patch.c_str()));
    if (i == LB_ERR) {
        Say("no patch " + patch + " in the dialog's list");
        return false;
    }
    // Scrolled to, then clicked in its rectangle: the list notifies the dialog itself.
    RECT client = {}, item = {};
    GetClientRect(list, &client);
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (item.top < client.top || item.bottom > client.bottom) {
        SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageA(list, WM_LBUTTONUP, keys, at);
    return SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
}

std::string DemoDriver::FirstPatchWithReadme(HWND dlg) {
    std::string base = Text(GetDlgItem(dlg, kBaseFolder));
    if (!base.empty() && base.back() == '\\') base.pop_back();
    HWND combo = GetDlgItem(dlg, kFolders);
    HWND list = GetDlgItem(dlg, kPatches);
    LRESULT folders = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT f = 0; f < folders; ++f) {
        ChooseFolder(dlg, ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<int>(f)));
        LRESULT patches = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT p = 0; p < patches; ++p) {
            std::string name = ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(p));
            std::string readme = ReplaceExtension(base + "\\" + name, "txt");
            if (!name.empty() && GetFileAttributesA(readme.c_str()) != INVALID_FILE_ATTRIBUTES) return name;
        }
    }
    return std::string();
}

bool DemoDriver::WaitForClose(HWND dlg) {
    bool clean = true, cancelled = false;
    const bool bClosed = WindowWait::Until([&] {
        if (!IsWindow(dlg)) return true;
        for (HWND hwnd : DialogsOf(m_dwDialogThread)) {
            if (hwnd == dlg || !FirstSight(hwnd)) continue;
            // The question before several patches is answered yes: the order they were clicked in.
            const bool question = Text(hwnd) == kCaption && GetDlgItem(hwnd, IDYES) != nullptr;
            if (!question) clean = false;
            if (Text(hwnd) == kCaption) {
                Say("message box: " + Text(GetDlgItem(hwnd, kMessageText)));
                // The box over the dialog, as the user sees it: it shows centred on its owner.
                if (!m_shotFolder.empty()) {
                    Sleep(800);
                    std::string path = m_shotFolder + "\\box.bmp", error;
                    if (WindowShot::Save(dlg, path, &error)) Say("screenshot " + path);
                    else Say("no screenshot of the box: " + error);
                }
                Click(hwnd, question ? IDYES : IDOK);
                if (question) Say("answered yes");
            } else {
                Say("the plug-in asks for a folder (\"" + Text(hwnd) + "\"): cancelled; preset OutputPath");
                Click(hwnd, IDCANCEL);
            }
        }
        // After a reported failure the dialog stays open: close it so the host gets its call back.
        if (!clean && !cancelled && IsWindow(dlg) && DialogsOf(m_dwDialogThread).size() == 1) {
            Click(dlg, IDCANCEL);
            cancelled = true;
        }
        return false;
    }, kWaitMs, 50);
    if (!bClosed) Say("the dialog did not close");
    return bClosed && clean;
}
