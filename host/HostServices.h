#pragma once
// The host's two callbacks for the plug-in: hand over a ROM image through the plug-in's
// setSize, and start a patched ROM in the configured emulator. Both run on the UI thread,
// inside the plug-in's call.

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

    // The path of the last launch request and how many there were.
    static std::string LastLaunchPath();
    static int LaunchCount();

    // The command line that starts the emulator on one file, quoted so that the path is one
    // argument whatever it holds.
    static std::string EmulatorCommandLine(const std::string& emulator, const std::string& path);

private:
    static void Report(const std::string& text);
    static void FetchInto(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, SetSizeProc pfnSetSize);
    static void Launch(const std::string& path);
};
