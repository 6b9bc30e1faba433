#include "host/HostServices.h"

#include "framework/UniqueHandle.h"
#include "host/Console.h"

namespace {
const RomCollection* g_pRoms = nullptr;
std::string g_emulator;
HostServices::StatusProc g_pfnStatus = nullptr;
void* g_statusContext = nullptr;
std::string g_lastLaunch;
int g_launchCount = 0;
// Set by a fetch that handed over no whole image; the next launch request is refused.
bool g_refuseLaunch = false;
const char kBoxCaption[] = "Kessendrale";

std::string SystemText(DWORD error) {
    char* text = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n ? std::string(text, n) : std::string();
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return "error " + std::to_string(error) + (out.empty() ? "" : ": " + out);
}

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

void HostServices::SetStatusSink(StatusProc pfnStatus, void* context) {
    g_pfnStatus = pfnStatus;
    g_statusContext = context;
}

std::string HostServices::LastLaunchPath() { return g_lastLaunch; }
int HostServices::LaunchCount() { return g_launchCount; }

void HostServices::Report(const std::string& text) {
    Console::Line("host: " + text);
    if (g_pfnStatus) g_pfnStatus(text, g_statusContext);
}

void HostServices::FetchFailed(const std::string& text) {
    g_refuseLaunch = true;
    Report(text);
    // Owned by the window that is active, the plug-in's dialog: the box is modal to it, and
    // the host's own window, kept disabled while the plug-in runs, is not enabled by it.
    MessageBoxA(GetActiveWindow(), (text + "\n\nA patched ROM made from this image will not be started.").c_str(),
                kBoxCaption, MB_OK | MB_ICONERROR);
}

void WINAPI HostServices::FetchRomImage(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, DWORD,
                                        SetSizeProc pfnSetSize) {
    // Called from inside the plug-in: nothing may unwind into it.
    try {
        FetchInto(ppBuffer, pdwSize, romHandle, pfnSetSize);
    } catch (...) {
        g_refuseLaunch = true;
    }
}

void HostServices::FetchInto(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, SetSizeProc pfnSetSize) {
    g_refuseLaunch = false;
    const RomEntry* rom = g_pRoms ? g_pRoms->FromHandle(romHandle) : nullptr;
    if (!ppBuffer || !pdwSize || !pfnSetSize) {
        FetchFailed("the plug-in asked for a ROM image without a place to put it");
        return;
    }
    if (!rom) {
        FetchFailed("no ROM has handle " + std::to_string(romHandle));
        return;
    }
    ScopedHandle file(CreateFileW(rom->openPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        FetchFailed("cannot read " + rom->path + " (" + SystemText(GetLastError()) + ")");
        return;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size) || static_cast<ULONGLONG>(size.QuadPart) > kMaxRomSize) {
        FetchFailed("not handed over, not a ROM's size: " + rom->path);
        return;
    }
    DWORD n = static_cast<DWORD>(size.QuadPart);
    BYTE* p = static_cast<BYTE*>(pfnSetSize(ppBuffer, pdwSize, n));
    if (!p && n > 0) {
        FetchFailed("the plug-in has no room for " + std::to_string(n) + " bytes of " + rom->path);
        return;
    }
    if (n == 0) return;
    DWORD got = 0;
    BOOL read = ReadFile(file.Get(), p, n, &got, nullptr);
    if (!read || got != n) {
        DWORD error = read ? ERROR_SUCCESS : GetLastError();
        // A short read leaves an image of what was read, never uninitialised bytes.
        pfnSetSize(ppBuffer, pdwSize, got);
        FetchFailed("read only " + std::to_string(got) + " of " + std::to_string(n) + " bytes of " + rom->path +
                    (error != ERROR_SUCCESS ? " (" + SystemText(error) + ")" : ""));
    }
}

std::string HostServices::EmulatorCommandLine(const std::string& emulator, const std::string& path) {
    return QuoteArgument(emulator) + " " + QuoteArgument(path);
}

void WINAPI HostServices::LaunchRom(const char* pszPath) {
    try {
        Launch(pszPath ? pszPath : "");
    } catch (...) {
    }
}

void HostServices::Launch(const std::string& path) {
    if (g_refuseLaunch) {
        g_refuseLaunch = false;
        Report("not started, the ROM image was not handed over: " + path);
        return;
    }
    g_lastLaunch = path;
    ++g_launchCount;
    if (g_emulator.empty()) {
        Report("no emulator configured; would start " + path);
        return;
    }
    std::string cmd = EmulatorCommandLine(g_emulator, path);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // The emulator is named on its own: the path never reaches a shell.
    if (!CreateProcessA(g_emulator.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        Report("cannot start " + cmd + " (error " + std::to_string(GetLastError()) + ")");
        return;
    }
    ScopedHandle thread(pi.hThread);
    ScopedHandle process(pi.hProcess);
    Report("started " + cmd);
}
