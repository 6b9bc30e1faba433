#pragma once
// The nine functions the host calls, exported undecorated through vortane.def.

#include "patcher/HostSetSize.h"
#include "boundary/HostTypes.h"

extern "C" {
const char* WINAPI getName();
const char* WINAPI getVersion();
const char* WINAPI getAuthor();
const char* WINAPI getSDKVersion();
const char* WINAPI getSmallComment();
const char* WINAPI inPopupMenuHave();
void WINAPI initPlugin(FetchRomImageProc fetchRomImage, LaunchRomProc launchRom, DWORD hostData,
                       DWORD dwUnused);
// setSize: patcher/HostSetSize.h
void WINAPI onPopupMenuHaveClick(DWORD dwUnused, const HostRomInfo* pRomInfo);
}

// Filled by initPlugin; the dialog keeps its address and reads a callback when it calls it.
extern HostCallbacks g_hostCallbacks;
