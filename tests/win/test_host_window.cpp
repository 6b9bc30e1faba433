// The stand-in host as a person meets it: kessendrale.exe started on a small collection, its
// list view and status bar read from outside, the plug-in's entry chosen with Enter and then
// through the right-click menu, each time on a window that works again afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "tests/support/TestPaths.h"

namespace {

const DWORD kWaitMs = 20000;

std::string HostExe() {
    std::string dll = testpaths::PluginDll();
    return dll.substr(0, dll.find_last_of('\\')) + "\\host\\kessendrale.exe";
}

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

struct WindowQuery {
    DWORD pid;
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
    auto* q = reinterpret_cast<WindowQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == q->pid && IsWindowVisible(hwnd) && ClassOf(hwnd) == q->className) q->found.push_back(hwnd);
    return TRUE;
}

// The visible top-level windows of one class that a process owns.
std::vector<HWND> WindowsOf(DWORD pid, const char* className) {
    WindowQuery q{pid, className, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// A block of the host's memory, for the list view and status bar messages that take pointers.
class RemoteBlock {
public:
    RemoteBlock(HANDLE process, size_t size)
        : m_process(process), m_size(size),
          m_p(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteBlock() {
        if (m_p) VirtualFreeEx(m_process, m_p, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    BYTE* At(size_t offset) const { return static_cast<BYTE*>(m_p) + offset; }
    bool Write(size_t offset, const void* data, size_t n) const {
        return m_p && offset + n <= m_size && WriteProcessMemory(m_process, At(offset), data, n, nullptr);
    }
    std::string ReadText(size_t offset, size_t max) const {
        std::vector<char> buf(max + 1, '\0');
        if (!m_p || offset + max > m_size || !ReadProcessMemory(m_process, At(offset), buf.data(), max, nullptr))
            return "<unreadable>";
        return buf.data();
    }

private:
    HANDLE m_process;
    size_t m_size;
    void* m_p;
};

class HostWindow : public ::testing::Test {
protected:
    static constexpr size_t kTextAt = 512, kTextMax = 256;

    void SetUp() override {
        ASSERT_TRUE(testpaths::FileExists(HostExe())) << HostExe();
        ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("0012 - Beta Gamma.gba"), std::string(1234, 'b')));
        ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("0003 - Alpha.gba"), std::string(10, 'a')));
        ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("notes.txt"), "not a ROM"));

        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        ScopedHandle nul(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr));
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = nul.Get();
        std::string cmd = "\"" + HostExe() + "\" --plugin \"" + testpaths::PluginDll() + "\" --collection \"" +
                          m_dir.Path() + "\"";
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
            << GetLastError();
        m_process.Reset(pi.hProcess);
        ScopedHandle thread(pi.hThread);
        m_pid = pi.dwProcessId;
        for (DWORD start = GetTickCount(); !m_main && GetTickCount() - start < kWaitMs; Sleep(50)) {
            std::vector<HWND> w = WindowsOf(m_pid, "KessendraleMain");
            if (!w.empty()) m_main = w.front();
        }
        ASSERT_NE(m_main, nullptr) << "no main window";
        m_list = FindWindowExA(m_main, nullptr, WC_LISTVIEWA, nullptr);
        m_status = FindWindowExA(m_main, nullptr, STATUSCLASSNAMEA, nullptr);
        ASSERT_NE(m_list, nullptr);
        ASSERT_NE(m_status, nullptr);
    }

    void TearDown() override {
        if (m_process && WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) TerminateProcess(m_process.Get(), 3);
    }

    std::string Cell(int item, int column) {
        RemoteBlock block(m_process.Get(), 1024);
        LVITEMA it = {};
        it.iSubItem = column;
        it.pszText = reinterpret_cast<char*>(block.At(kTextAt));
        it.cchTextMax = kTextMax;
        if (!block.Write(0, &it, sizeof it)) return "<no write>";
        SendMessageA(m_list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(block.At(0)));
        return block.ReadText(kTextAt, kTextMax);
    }

    std::string ColumnTitle(int column) {
        RemoteBlock block(m_process.Get(), 1024);
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT;
        col.pszText = reinterpret_cast<char*>(block.At(kTextAt));
        col.cchTextMax = kTextMax;
        if (!block.Write(0, &col, sizeof col)) return "<no write>";
        if (!SendMessageA(m_list, LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(block.At(0))))
            return "<no column>";
        return block.ReadText(kTextAt, kTextMax);
    }

    std::string StatusText() {
        RemoteBlock block(m_process.Get(), 1024);
        SendMessageA(m_status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(block.At(kTextAt)));
        return block.ReadText(kTextAt, kTextMax);
    }

    // Waits for the plug-in's first window (its dialog, or the folder picker when no base
    // folder is stored), then cancels every window it shows until the main window is enabled
    // again. False when the plug-in never showed a window or the host did not get its call back.
    bool PluginRanAndReturned() {
        bool seen = false;
        for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(50)) {
            std::vector<HWND> dialogs = WindowsOf(m_pid, "#32770");
            if (!dialogs.empty()) {
                seen = true;
                // A message box has OK only; a dialog or picker is cancelled.
                for (HWND d : dialogs) PostMessageA(d, WM_COMMAND, GetDlgItem(d, IDCANCEL) ? IDCANCEL : IDOK, 0);
                Sleep(200);
                continue;
            }
            if (seen && IsWindowEnabled(m_main)) return true;
        }
        return false;
    }

    testpaths::TempDir m_dir;
    ScopedHandle m_process;
    DWORD m_pid = 0;
    HWND m_main = nullptr;
    HWND m_list = nullptr;
    HWND m_status = nullptr;
};

TEST_F(HostWindow, ListsTheCollectionsRomsByNumber) {
    EXPECT_EQ(ColumnTitle(0), "Number");
    EXPECT_EQ(ColumnTitle(1), "Name");
    EXPECT_EQ(ColumnTitle(2), "Size");
    // The file that is not named "<number> - <title>" is no ROM.
    ASSERT_EQ(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0), 2);
    const char* rows[][3] = {{"3", "Alpha", "10"}, {"12", "Beta Gamma", "1234"}};
    for (int item = 0; item < 2; ++item)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Cell(item, column), rows[item][column]) << item << "," << column;
    EXPECT_EQ(StatusText(), "2 ROMs in " + m_dir.Path());
    char title[64] = {};
    GetWindowTextA(m_main, title, sizeof title);
    EXPECT_STREQ(title, "Kessendrale");
}

TEST_F(HostWindow, EnterAndThePopupMenuRunThePluginAndTheWindowWorksAfterwards) {
    // The first ROM is selected at start.
    PostMessageA(m_list, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(PluginRanAndReturned()) << "Enter";
    EXPECT_EQ(StatusText(), "VORTANE on #3 Alpha");

    // Shift+F10 style (no mouse position): the menu opens at the selected row; its one entry
    // is chosen with the keyboard.
    PostMessageA(m_main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_list), -1);
    std::vector<HWND> menus;
    for (DWORD start = GetTickCount(); menus.empty() && GetTickCount() - start < kWaitMs; Sleep(50))
        menus = WindowsOf(m_pid, "#32768");
    ASSERT_FALSE(menus.empty()) << "no pop-up menu";
    PostMessageA(menus.front(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menus.front(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(PluginRanAndReturned()) << "pop-up menu";

    // Still alive and answering: it closes when asked and ends with exit code 0.
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(m_process.Get(), kWaitMs), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(m_process.Get(), &code);
    EXPECT_EQ(code, 0u);
}

}  // namespace
