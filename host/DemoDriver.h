#pragma once
// Works the plug-in's patch dialog from a second thread, with the window messages a person's
// clicks produce: picks the folder and the patch, shows its readme, ticks "launch", takes a
// screenshot and presses OK. Message boxes are read and answered; a folder picker (a folder
// setting missing) is cancelled and reported.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class DemoDriver {
public:
    struct Plan {
        DWORD dialogThread = 0;  // the thread that calls the plug-in
        std::string patch;       // as the dialog lists it; empty: the first one with a readme
        std::string shotFolder;  // empty: no screenshot
    };

    explicit DemoDriver(Plan plan);
    ~DemoDriver();
    DemoDriver(const DemoDriver&) = delete;
    DemoDriver& operator=(const DemoDriver&) = delete;

    void Start();
    void Join();
    // True when OK was pressed and the dialog closed without a message box.
    bool Succeeded() const { return m_succeeded; }

private:
    void Run();
    bool Drive(HWND dlg);
    HWND WaitForPatchDialog();
    bool ChooseFolder(HWND dlg, const std::string& folder);
    bool ChoosePatch(HWND dlg, const std::string& patch);
    std::string FirstPatchWithReadme(HWND dlg);
    bool WaitForClose(HWND dlg);
    void Say(const std::string& text);
    // True the first time a window is met, so each box is answered once.
    bool FirstSight(HWND hwnd);

    Plan m_plan;
    std::thread m_thread;
    std::atomic<bool> m_succeeded{false};
    std::vector<HWND> m_answered;
};
