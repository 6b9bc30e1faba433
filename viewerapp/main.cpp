// The viewer program's entry: everything else is the application object's.
#include <windows.h>

#include "viewerapp/CViewerApp.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    try {
        theApp.m_hInstance = hInstance;
        if (theApp.InitInstance()) theApp.Run();
        return theApp.ExitInstance();
    } catch (...) {
        return CViewerApp::EXIT_FAILED;
    }
}
