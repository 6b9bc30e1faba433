// The stand-in host as a person meets it: kessendrale.exe started on a small collection, its
// list view and status bar read from outside, the plug-in's entry chosen with Enter and then
// through the right-click menu, each time on a window that works again afterwards; then ROMs
// whose names the ANSI code page cannot spell, in a folder deeper than MAX_PATH, patched through
// the plug-in's dialog, and ROMs that vanish or are locked after listing: the host says so and
// the plug-in, handed no image, writes nothing and asks nothing to be started.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "patcher/ApplyMessages.h"
#include "res/resource.h"
#include "tests/support/IpsText.h"
#include "tests/support/PluginRegistry.h"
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

std::string TextOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Waits until the predicate holds; false after the time limit.
template <class Pred>
bool WaitUntil(Pred pred) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(50))
        if (pred()) return true;
    return false;
}

// The host process on a collection folder, its main window, list view and status bar.
class HostRun : public ::testing::Test {
protected:
    static constexpr size_t kTextAt = 512, kTextMax = 256;

    void Start(const std::string& collection, const std::string& extraArgs = "") {
        ASSERT_TRUE(testpaths::FileExists(HostExe())) << HostExe();
        m_main = m_list = m_status = nullptr;
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        ScopedHandle nul(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr));
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = nul.Get();
        std::string cmd = "\"" + HostExe() + "\" --plugin \"" + testpaths::PluginDll() + "\" --collection \"" +
                          collection + "\" " + extraArgs;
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

    // A cell as the list holds it in UTF-16.
    std::wstring WideCell(int item, int column) {
        RemoteBlock block(m_process.Get(), 1024);
        LVITEMW it = {};
        it.iSubItem = column;
        it.pszText = reinterpret_cast<wchar_t*>(block.At(kTextAt));
        it.cchTextMax = kTextMax;
        if (!block.Write(0, &it, sizeof it)) return L"<no write>";
        SendMessageW(m_list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(block.At(0)));
        std::vector<wchar_t> text(kTextMax + 1, L'\0');
        if (!ReadProcessMemory(m_process.Get(), block.At(kTextAt), text.data(), kTextMax * sizeof(wchar_t), nullptr))
            return L"<unreadable>";
        return text.data();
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

    // The visible dialog-class window of the host with this caption, or null.
    HWND DialogTitled(const std::string& caption) {
        for (HWND d : WindowsOf(m_pid, "#32770"))
            if (TextOf(d) == caption) return d;
        return nullptr;
    }

    // Waits for the plug-in's patch dialog, selects its one patch, ticks the launch box and
    // presses OK; false when no dialog showed or it had not exactly one patch.
    bool ApplyTheOnePatch() {
        HWND dialog = nullptr;
        if (!WaitUntil([&] { return (dialog = DialogTitled("VORTANE")) != nullptr; })) return false;
        HWND patches = GetDlgItem(dialog, IDC_PATCHES);
        DWORD_PTR count = 0, sel = 0;
        if (!SendMessageTimeoutA(patches, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &count) || count != 1)
            return false;
        SendMessageTimeoutA(patches, LB_SETSEL, TRUE, 0, SMTO_ABORTIFHUNG, kWaitMs, &sel);
        SendMessageTimeoutA(GetDlgItem(dialog, IDC_LAUNCH), BM_SETCHECK, BST_CHECKED, 0, SMTO_ABORTIFHUNG, kWaitMs,
                            &sel);
        return PostMessageA(dialog, WM_COMMAND, IDOK, 0) != FALSE;
    }

    // A message box of the plug-in: titled as its dialog, without the dialog's list.
    HWND PluginBox() {
        for (HWND d : WindowsOf(m_pid, "#32770"))
            if (TextOf(d) == "VORTANE" && !GetDlgItem(d, IDC_PATCHES)) return d;
        return nullptr;
    }

    bool MainEnabledAgain() {
        return WaitUntil([&] { return IsWindowEnabled(m_main) && DialogTitled("VORTANE") == nullptr; });
    }

    ScopedHandle m_process;
    DWORD m_pid = 0;
    HWND m_main = nullptr;
    HWND m_list = nullptr;
    HWND m_status = nullptr;
};

class HostWindow : public HostRun {
protected:
    void SetUp() override {
        ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("0012 - Beta Gamma.gba"), std::string(1234, 'b')));
        ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("0003 - Alpha.gba"), std::string(10, 'a')));
        ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File("notes.txt"), "not a ROM"));
        Start(m_dir.Path());
    }

    testpaths::TempDir m_dir;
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

namespace {

std::wstring Wide(const std::string& ansi) {
    int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &out[0], n);
    return out;
}

// Folders and files made through the wide API under the long-path prefix, so that any name
// and depth is made; removed, deepest first, when the object goes away.
class WideTree {
public:
    ~WideTree() {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            std::wstring p = L"\\\\?\\" + it->first;
            SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (it->second) RemoveDirectoryW(p.c_str());
            else DeleteFileW(p.c_str());
        }
    }
    bool Folder(const std::wstring& path) {
        if (!CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr)) return false;
        m_made.emplace_back(path, true);
        return true;
    }
    bool File(const std::wstring& path, const std::string& bytes) {
        ScopedHandle f(CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        if (!f) return false;
        m_made.emplace_back(path, false);
        DWORD n = 0;
        return WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
    }

private:
    std::vector<std::pair<std::wstring, bool>> m_made;  // path, is a folder
};

std::string RomBytes(int number) {
    std::string rom(4096, '\0');
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<char>((i * 7 + number) & 0xFF);
    return rom;
}

const std::vector<IpsText::Rec> kRecords = {{0x10, "PATCHED", 0, 0}, {0x800, "", 32, 'z'}};

// The plug-in's folders preset: a base folder with one patch per ROM number ("fix_<n>.ips")
// and an empty output folder. Holds the session's lock on the plug-in's registry key.
class HostPatching : public HostRun {
protected:
    void SetUp() override {
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", m_base.Path()));
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", m_out.Path()));
    }
    void AddPatch(int number) {
        ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File("fix_" + std::to_string(number) + ".ips"),
                                              IpsText::Encode(kRecords)));
    }
    // The one file the plug-in wrote, or empty.
    std::string Written() {
        std::vector<std::string> files = testpaths::FilesIn(m_out.Path());
        return files.size() == 1 ? m_out.File(files.front()) : std::string();
    }
    void CloseHost() {
        PostMessageA(m_main, WM_CLOSE, 0, 0);
        ASSERT_EQ(WaitForSingleObject(m_process.Get(), kWaitMs), WAIT_OBJECT_0);
    }

    PluginRegistry m_registry;
    testpaths::TempDir m_base;
    testpaths::TempDir m_out;
};

TEST_F(HostPatching, RomsNamedOutsideTheAnsiCodePageInADeepFolderArePatchedAndLaunched) {
    testpaths::TempDir root;
    WideTree tree;
    // Five levels of 60 characters: every ROM's path is well over MAX_PATH.
    std::string collection = root.Path();
    std::wstring folder = Wide(collection);
    for (int level = 0; level < 5; ++level) {
        const std::string part = std::string(58, static_cast<char>('a' + level)) + "_" + std::to_string(level);
        collection += "\\" + part;
        folder += L"\\" + Wide(part);
        ASSERT_TRUE(tree.Folder(folder)) << GetLastError();
    }
    ASSERT_GT(folder.size(), static_cast<size_t>(MAX_PATH));
    struct Case {
        int number;
        const wchar_t* title;
    } cases[] = {
        {41, L"\u30c9\u30e9\u30b4\u30f3\u306e\u5192\u967a"},  // Japanese
        {42, L"\u039f\u03b4\u03cd\u03c3\u03c3\u03b5\u03b9\u03b1"},  // Greek
        {43, L"\u0416\u0443\u0440\u0430\u0432\u043b\u044c"},  // Cyrillic
        {44, L"\uff26\uff55\uff4c\uff4c\uff01\u3000\uff37\uff49\uff44\uff54\uff48"},  // full-width marks
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tree.File(folder + L"\\00" + std::to_wstring(c.number) + L" - " + c.title + L".gba",
                              RomBytes(c.number)));
        AddPatch(c.number);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_NO_FATAL_FAILURE(Start(collection, "--click " + std::to_string(c.number)));
        ASSERT_EQ(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0), 4);
        EXPECT_TRUE(WideCell(c.number - 41, 1) == c.title) << "the list does not show the name";
        ASSERT_TRUE(ApplyTheOnePatch());
        ASSERT_TRUE(WaitUntil([&] {
            return (IsWindowEnabled(m_main) && !DialogTitled("VORTANE")) || DialogTitled("Kessendrale");
        }));
        HWND box = DialogTitled("Kessendrale");
        ASSERT_EQ(box, nullptr) << "the host said: " << TextOf(GetDlgItem(box, 0xFFFF));
        const std::string written = Written();
        ASSERT_FALSE(written.empty()) << "the plug-in wrote no file, or more than one";
        EXPECT_EQ(testpaths::ReadFileBytes(written), IpsText::Applied(RomBytes(c.number), kRecords));
        EXPECT_EQ(StatusText(), "no emulator configured; would start " + written);
        ASSERT_NO_FATAL_FAILURE(CloseHost());
        ASSERT_TRUE(DeleteFileA(written.c_str()));
    }
}

// The plug-in once patched the empty image such a fetch leaves and asked for its launch, which
// the host refused; it now refuses an image of no bytes itself.
TEST_F(HostPatching, ARomGoneOrLockedAfterListingIsToldAndThePluginWritesAndStartsNothing) {
    testpaths::TempDir collection;
    const std::string rom = collection.File("0042 - Lost.gba");
    AddPatch(42);
    struct Case {
        const char* what;
        DWORD error;
    } cases[] = {{"deleted", ERROR_FILE_NOT_FOUND}, {"locked", ERROR_SHARING_VIOLATION}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testpaths::WriteFileBytes(rom, RomBytes(42)));
        ASSERT_NO_FATAL_FAILURE(Start(collection.Path(), "--click 42"));
        ASSERT_TRUE(WaitUntil([&] { return DialogTitled("VORTANE") != nullptr; }));
        // Listed by now; then taken away.
        ScopedHandle lock;
        if (c.error == ERROR_FILE_NOT_FOUND) {
            ASSERT_TRUE(DeleteFileA(rom.c_str()));
        } else {
            lock.Reset(CreateFileA(rom.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(lock);
        }
        ASSERT_TRUE(ApplyTheOnePatch());

        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = DialogTitled("Kessendrale")) != nullptr; })) << "no box of the host";
        const std::string said = TextOf(GetDlgItem(box, 0xFFFF));
        EXPECT_NE(said.find("cannot read " + rom + " (error " + std::to_string(c.error)), std::string::npos) << said;
        EXPECT_NE(said.find("will not be started"), std::string::npos) << said;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        // Then the plug-in's own: what it got has no bytes.
        ASSERT_TRUE(WaitUntil([&] { return (box = PluginBox()) != nullptr; })) << "no box of the plug-in";
        EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), ApplyMessages::kRomUnreadable);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(MainEnabledAgain());

        EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
        // The host's own words stay: no launch was asked for.
        EXPECT_EQ(StatusText().find("not started"), std::string::npos) << StatusText();
        ASSERT_NO_FATAL_FAILURE(CloseHost());
        lock.Reset();
    }
}

}  // namespace
