#include "host/HostServices.h"

#include "host/Console.h"

namespace {
const RomCollection* g_pRoms = nullptr;
std::string g_emulator;

// One argument as the C runtime splits command lines: backslashes are literal except
// before a quote.
std::string QuoteArgument(const std::string& arg) {
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            out.append(slashes * 2 + 1, '\\');
        } else {
            out.append(slashes, '\\');
        }
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, '\\');
    return out + "\"";
}
}  // namespace

void HostServices::Install(const RomCollection* pRoms, const std::string& emulator) {
    g_pRoms = pRoms;
    g_emulator = emulator;
}

void WINAPI HostServices::FetchRomImage(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, DWORD,
                                        SetSizeProc pfnSetSize) {
    const RomEntry* rom = g_pRoms ? g_pRoms->FromHandle(romHandle) : nullptr;
    if (!rom || !ppBuffer || !pdwSize || !pfnSetSize) return;
    HANDLE h = CreateFileA(rom->path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Console::Line("host: cannot read " + rom->path);
        return;
    }
    LARGE_INTEGER size;
    if (GetFileSizeEx(h, &size) && static_cast<ULONGLONG>(size.QuadPart) <= kMaxRomSize) {
        DWORD n = static_cast<DWORD>(size.QuadPart);
        BYTE* p = static_cast<BYTE*>(pfnSetSize(ppBuffer, pdwSize, n));
        DWORD got = 0;
        // A short read leaves an image of what was read, never uninitialised bytes.
        if (p && (!ReadFile(h, p, n, &got, nullptr) || got != n)) pfnSetSize(ppBuffer, pdwSize, got);
    }
    CloseHandle(h);
}

std::string HostServices::EmulatorCommandLine(const std::string& emulator, const std::string& path) {
    return QuoteArgument(emulator) + " " + QuoteArgument(path);
}

void WINAPI HostServices::LaunchRom(const char* pszPath) {
    std::string path = pszPath ? pszPath : "";
    if (g_emulator.empty()) {
        Console::Line("host: no emulator configured; would start " + path);
        return;
    }
    std::string cmd = EmulatorCommandLine(g_emulator, path);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // The emulator is named on its own: the path never reaches a shell.
    if (CreateProcessA(g_emulator.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        Console::Line("host: started " + cmd);
    } else {
        Console::Line("host: cannot start " + cmd + " (error " + std::to_string(GetLastError()) + ")");
    }
}
