#pragma once
// The host's demo: works the plug-in's patch dialog from a second thread, with the window
// messages a person's clicks produce: picks the folder and the patch, shows its readme, ticks
// "launch", takes a screenshot and presses OK. Message boxes are read and answered; a folder
// picker (a folder setting missing) is cancelled and reported. Once the plug-in returns, it
// reports what was written and closes the host's window with the demo's exit code.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/HostOptions.h"
#include "host/MainWindow.h"

class DemoDriver {
public:
    // The dialog is driven on the constructing thread, the one that calls the plug-in.
    explicit DemoDriver(const HostOptions& opt);
    ~DemoDriver();
    DemoDriver(const DemoDriver&) = delete;
    DemoDriver& operator=(const DemoDriver&) = delete;

    // Around the window's call of the pop-up entry: the driver starts before it; after it the
    // host reports, saves its own screenshot once repainted, and closes (0: the patched ROM
    // was written).
    void Attach(MainWindow& window);

private:
    void Start();
    void Join();
    void Finish(MainWindow& window);
    void Run();
    bool Drive(HWND dlg);
    HWND WaitForPatchDialog();
    bool ChooseFolder(HWND dlg, const std::string& folder);
    // Clicks the patch's item as a person does, keys (MK_CONTROL) held.
    bool ChoosePatch(HWND dlg, const std::string& patch, WPARAM keys);
    std::string FirstPatchWithReadme(HWND dlg);
    bool WaitForClose(HWND dlg);
    void Say(const std::string& text);
    // True the first time a window is met, so each box is answered once.
    bool FirstSight(HWND hwnd);

    DWORD m_dwDialogThread;
    std::string m_patch;       // HostOptions::demoPatch
    std::string m_shotFolder;  // empty: no screenshots
    std::thread m_thread;
    std::atomic<bool> m_succeeded{false};
    std::vector<HWND> m_answered;
};
