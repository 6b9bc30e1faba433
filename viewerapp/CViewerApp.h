#pragma once
// The viewer program's application object: reads the command line, makes the frame with its
// viewer control and runs the message loop. Its exit code tells scripts what was shown.

#include <memory>
#include <string>

#include "framework/CWinApp.h"
#include "viewerapp/ViewerOptions.h"

class CViewerFrame;

class CViewerApp : public CWinApp {
public:
    enum ExitCode { EXIT_SHOWN = 0, EXIT_USAGE = 1, EXIT_NOT_SHOWN = 2, EXIT_FAILED = 3, EXIT_SEARCH_FAILED = 4 };

    CViewerApp();
    ~CViewerApp() override;

    // FALSE when there is nothing to run (bad command line, help, no window).
    BOOL InitInstance() override;
    // The message loop, until the frame is closed.
    void Run();
    // Destroys the frame; the program's exit code.
    int ExitInstance() override;

    // A message for the user: on the standard error when the program has one, else in a box,
    // but never a box when a script asked the window to close by itself.
    void Report(const std::string& strText, bool bError = true);

private:
    ViewerOptions m_options;
    std::unique_ptr<CViewerFrame> m_pFrame;
    int m_nExitCode = EXIT_SHOWN;

    DECLARE_MESSAGE_MAP()
};

extern CViewerApp theApp;
