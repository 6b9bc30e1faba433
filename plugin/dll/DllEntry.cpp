#include <windows.h>

#include "framework/CWinApp.h"

// The framework's start-up and shut-down around the application object.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        ::DisableThreadLibraryCalls(hInstance);
        AfxDllAttach(hInstance);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxDllDetach();
    }
    return TRUE;
}
