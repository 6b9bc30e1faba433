#pragma once
// The host's two callbacks for the plug-in: hand over a ROM image through the plug-in's
// setSize, and start a patched ROM in the configured emulator. Both run on the UI thread,
// inside the plug-in's call. A ROM that could not be handed over whole is told in the status
// bar and a message box, and the launch request that follows that fetch is refused: what the
// plug-in wrote then is not that ROM patched.

#include <windows.h>

#include <string>

#include "host/RomCollection.h"
#include "boundary/HostTypes.h"

class HostServices {
public:
    // Larger files are not ROMs: refused rather than handed over.
    static constexpr ULONGLONG kMaxRomSize = 256ull * 1024 * 1024;

    // Where each callback's outcome is told besides the console (the main window's status bar).
    typedef void (*StatusProc)(const std::string& text, void* context);

    static void Install(const RomCollection* pRoms, const std::string& emulator);
    static void SetStatusSink(StatusProc pfnStatus, void* context);

    static void WINAPI FetchRomImage(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, DWORD dwMinusOne,
                                     SetSizeProc pfnSetSize);
    static void WINAPI LaunchRom(const char* pszPath);

    // The path of the last launch request carried out and how many there were (refused ones
    // are not counted).
    static std::string LastLaunchPath();
    static int LaunchCount();

    // The command line that starts the emulator on one file, quoted so that the path is one
    // argument whatever it holds.
    static std::string EmulatorCommandLine(const std::string& emulator, const std::string& path);

private:
    static void Report(const std::string& text);
    // Report, the host's message box, and the next launch refused.
    static void FetchFailed(const std::string& text);
    static void FetchInto(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, SetSizeProc pfnSetSize);
    static void Launch(const std::string& path);
};
