#include "host/MainWindow.h"

#include <commctrl.h>

#include "framework/UniqueHandle.h"
#include "host/Console.h"

namespace {
const char kClassName[] = "KessendraleMain";
const char kTitle[] = "Kessendrale";
const UINT kChooseMessage = WM_APP + 1;
const UINT_PTR kLaterTimer = 1;
const UINT kPluginEntryCommand = 1000;

void AddColumn(HWND list, int index, const char* title, int width, int format) {
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    col.fmt = format;
    col.cx = width;
    col.pszText = const_cast<char*>(title);
    col.iSubItem = index;
    SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&col));
}

void SetCell(HWND list, int item, int column, const std::string& text) {
    LVITEMA it = {};
    it.iSubItem = column;
    it.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&it));
}

// A title as the file system spells it, whatever the ANSI code page holds.
void SetCell(HWND list, int item, int column, const std::wstring& text) {
    LVITEMW it = {};
    it.iSubItem = column;
    it.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&it));
}
}  // namespace

MainWindow::MainWindow(const RomCollection& roms, PluginModule& plugin) : m_roms(roms), m_plugin(plugin) {}

MainWindow::~MainWindow() {
    if (m_hwnd) DestroyWindow(m_hwnd);
}

bool MainWindow::Create(HINSTANCE hInstance, const std::string& collectionFolder) {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &MainWindow::WindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    m_hwnd = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 620, 400,
                             nullptr, nullptr, hInstance, this);
    if (!m_hwnd) return false;
    m_list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), hInstance,
                             nullptr);
    m_status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, m_hwnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusId)), hInstance, nullptr);
    if (!m_list || !m_status) return false;
    SendMessageA(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    AddColumn(m_list, 0, "Number", 80, LVCFMT_LEFT);  // a first column is always left-aligned
    AddColumn(m_list, 1, "Name", 360, LVCFMT_LEFT);
    AddColumn(m_list, 2, "Size", 120, LVCFMT_RIGHT);
    FillList(collectionFolder);
    Layout();
    ShowWindow(m_hwnd, SW_SHOW);
    UpdateWindow(m_hwnd);
    SetFocus(m_list);
    return true;
}

void MainWindow::FillList(const std::string& collectionFolder) {
    const auto& roms = m_roms.Roms();
    for (size_t i = 0; i < roms.size(); ++i) {
        std::string number = std::to_string(roms[i].number);
        LVITEMA it = {};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = static_cast<int>(i);
        it.pszText = const_cast<char*>(number.c_str());
        it.lParam = static_cast<LPARAM>(RomCollection::HandleOf(i));
        int item = static_cast<int>(SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
        SetCell(m_list, item, 1, roms[i].wideTitle);
        SetCell(m_list, item, 2, std::to_string(roms[i].size));
    }
    if (!roms.empty()) Select(0);
    SetStatus(collectionFolder.empty() ? std::string("No collection (--collection FOLDER)")
                                       : std::to_string(roms.size()) + " ROMs in " + collectionFolder);
}

void MainWindow::Layout() {
    RECT rc, rs;
    GetClientRect(m_hwnd, &rc);
    SendMessageA(m_status, WM_SIZE, 0, 0);
    GetWindowRect(m_status, &rs);
    int statusHeight = rs.bottom - rs.top;
    MoveWindow(m_list, 0, 0, rc.right, rc.bottom > statusHeight ? rc.bottom - statusHeight : 0, TRUE);
}

void MainWindow::SetStatus(const std::string& text) {
    if (m_status) SendMessageA(m_status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void MainWindow::SetClickHooks(ClickHook before, ClickHook after) {
    m_before = std::move(before);
    m_after = std::move(after);
}

void MainWindow::ChooseEntryLater(int index) { PostMessageA(m_hwnd, kChooseMessage, static_cast<WPARAM>(index), 0); }

void MainWindow::RunLater(UINT ms, std::function<void()> fn) {
    m_later = std::move(fn);
    SetTimer(m_hwnd, kLaterTimer, ms, nullptr);
}

void MainWindow::Close(int exitCode) {
    m_exitCode = exitCode;
    DestroyWindow(m_hwnd);
}

int MainWindow::SelectedIndex() const {
    return static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void MainWindow::Select(int index) {
    LVITEMA it = {};
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    it.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it));
    SendMessageA(m_list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

void MainWindow::ShowPopupMenu(LPARAM screenPoint) {
    int index = SelectedIndex();
    if (index < 0 || m_inPlugin) return;
    POINT pt = {static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    if (screenPoint == -1) {  // from the keyboard: at the selected row
        RECT r = {LVIR_LABEL, 0, 0, 0};
        SendMessageA(m_list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        pt = {r.left + 8, r.bottom};
        ClientToScreen(m_list, &pt);
    }
    ScopedMenu menu(CreatePopupMenu());
    if (!menu) return;
    AppendMenuA(menu.Get(), MF_STRING, kPluginEntryCommand, m_plugin.inPopupMenuHave());
    UINT cmd = TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, pt.x, pt.y, 0, m_hwnd,
                              nullptr);
    if (cmd == kPluginEntryCommand) ChooseEntry(index);
}

void MainWindow::ChooseEntry(int index) {
    const RomEntry* rom = m_roms.FromHandle(RomCollection::HandleOf(static_cast<size_t>(index)));
    if (!rom || m_inPlugin) return;
    Select(index);
    // The host record stays valid and unchanged until the plug-in returns.
    HostRomInfo info = {};
    info.romHandle = RomCollection::HandleOf(static_cast<size_t>(index));
    info.romName = rom->title.c_str();
    info.romNumber = rom->number;
    Console::Line("host: pop-up entry clicked for #" + std::to_string(rom->number));
    SetStatus(std::string(m_plugin.inPopupMenuHave()) + " on #" + std::to_string(rom->number) + " " + rom->title);
    if (m_before) m_before(*rom);
    // The plug-in's dialog has no owner: the window is kept out of reach as a modal owner would be,
    // so no second pop-up sequence starts inside the first.
    m_inPlugin = true;
    EnableWindow(m_hwnd, FALSE);
    m_plugin.onPopupMenuHaveClick(0, &info);
    EnableWindow(m_hwnd, TRUE);
    m_inPlugin = false;
    SetForegroundWindow(m_hwnd);
    SetFocus(m_list);
    Console::Line("host: the plug-in returned");
    if (m_after) m_after(*rom);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        static_cast<MainWindow*>(cs->lpCreateParams)->m_hwnd = hwnd;
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    try {
        return self->OnMessage(msg, wParam, lParam);
    } catch (...) {
        Console::Line("host: unexpected failure while handling a window message");
        return 0;
    }
}

LRESULT MainWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        if (m_list && m_status) Layout();
        return 0;
    case WM_SETFOCUS:
        if (m_list) SetFocus(m_list);
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == m_list) {
            ShowPopupMenu(lParam);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<const NMHDR*>(lParam);
        if (nm->hwndFrom == m_list && nm->code == NM_RETURN) {
            int index = SelectedIndex();
            if (index >= 0) ChooseEntry(index);
            return 0;
        }
        break;
    }
    case kChooseMessage:
        ChooseEntry(static_cast<int>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kLaterTimer) {
            KillTimer(m_hwnd, kLaterTimer);
            std::function<void()> fn = std::move(m_later);
            m_later = nullptr;
            if (fn) fn();
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(m_exitCode);
        return 0;
    case WM_CLOSE:
        // The window outlives the plug-in's call that runs inside its message handling.
        if (m_inPlugin) return 0;
        break;
    case WM_NCDESTROY: {
        HWND hwnd = m_hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        m_hwnd = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}
