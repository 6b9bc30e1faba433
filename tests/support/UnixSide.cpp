#include "tests/support/UnixSide.h"

#include "framework/UniqueHandle.h"

namespace unixside {

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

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

bool CutFile(const std::string& path, LONGLONG nSize) {
    const std::string unix = UnixPath(path);
    if (unix.empty() ||
        !StartUnixCommand("/usr/bin/truncate -s " + std::to_string(nSize) + " -- \"" + unix + "\""))
        return false;
    const DWORD dwStart = GetTickCount();
    for (;;) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
            ((static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) == nSize)
            return true;
        if (GetTickCount() - dwStart > 5000) return false;
        Sleep(10);
    }
}

}  // namespace unixside
