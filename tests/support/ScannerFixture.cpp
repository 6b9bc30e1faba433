#include "tests/support/ScannerFixture.h"

#include <memory>
#include <thread>

#include "framework/UniqueHandle.h"
#include "tests/support/TestPaths.h"

namespace scannerfixture {

namespace {

const DWORD kLinkWaitMs = 5000;

bool IsDirLink(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    const DWORD both = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return attr != INVALID_FILE_ATTRIBUTES && (attr & both) == both;
}

template <class Pred>
bool WaitFor(Pred pred) {
    const DWORD dwStart = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - dwStart > kLinkWaitMs) return false;
        Sleep(10);
    }
    return true;
}

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

// The Unix path of a Windows path, through Wine's own export.
std::string UnixPath(const std::string& path) {
    typedef char*(CDECL * ToUnixProc)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnixProc>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    WCHAR wide[MAX_PATH];
    if (!toUnix || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return "";
    char* unix = toUnix(wide);
    if (!unix) return "";
    std::string out(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// Wine starts a Unix program named by its Unix path like any other; its process handle
// cannot be waited on, so callers watch for the program's effect instead.
bool StartUnixCommand(const std::string& commandLine) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string cmd = commandLine;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ScopedHandle process(pi.hProcess), thread(pi.hThread);
    return true;
}

}  // namespace

bool MakeEntries(const std::string& base, std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
        // Long-path form: a fixture may lie deeper than the path length limit.
        std::wstring path = testpaths::LongPath(base + "\\" + entry);
        if (path.back() == L'\\') {
            path.pop_back();
            if (!CreateDirectoryW(path.c_str(), nullptr)) return false;
        } else {
            ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) return false;
        }
    }
    return true;
}

bool RunsWithin(DWORD dwMs, std::function<void()> work) {
    struct State {
        std::function<void()> work;
        ScopedHandle done;
    };
    auto state = std::make_shared<State>();
    state->work = std::move(work);
    state->done.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!state->done) return false;
    std::thread([state] {
        state->work();
        SetEvent(state->done.Get());
    }).detach();
    return WaitForSingleObject(state->done.Get(), dwMs) == WAIT_OBJECT_0;
}

ScannerDirLink::ScannerDirLink(const std::string& linkPath, const std::string& target)
    : m_link(linkPath) {
    const DWORD flags = SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2;  // ALLOW_UNPRIVILEGED_CREATE
    if (CreateSymbolicLinkA(linkPath.c_str(), target.c_str(), flags) && IsDirLink(linkPath)) {
        m_how = How::Win32;
        return;
    }
    if (!UnderWine()) return;
    const std::string unixLink = UnixPath(linkPath), unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty()) return;
    if (StartUnixCommand("/bin/ln -s -- \"" + unixTarget + "\" \"" + unixLink + "\"") &&
        WaitFor([&] { return IsDirLink(linkPath); }))
        m_how = How::Unix;
}

ScannerDirLink::~ScannerDirLink() {
    auto gone = [&] { return GetFileAttributesA(m_link.c_str()) == INVALID_FILE_ATTRIBUTES; };
    switch (m_how) {
    case How::Win32:
        RemoveDirectoryA(m_link.c_str());
        break;
    case How::Unix:
        // Wine cannot remove a Unix link itself; rm removes the link, never its target.
        if (StartUnixCommand("/bin/rm -f -- \"" + UnixPath(m_link) + "\"")) WaitFor(gone);
        break;
    case How::None:
        break;
    }
}

}  // namespace scannerfixture
