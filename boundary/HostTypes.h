#pragma once
// What crosses the boundary with the host. Every function is WINAPI and takes 32-bit words.

#include <windows.h>

#include <cstdint>

// Resizes a block of the plug-in's heap; the host calls it from fetchRomImage.
typedef void* (WINAPI* SetSizeProc)(void** ppBuffer, DWORD* pdwSize, DWORD dwNewSize);
typedef void (WINAPI* FetchRomImageProc)(void** ppBuffer, DWORD* pdwSize, DWORD romHandle,
                                         DWORD dwMinusOne, SetSizeProc pfnSetSize);
typedef void (WINAPI* LaunchRomProc)(const char* pszPath);

// The host's record of the selected ROM; owned by the host, never written here.
struct HostRomInfo {
    DWORD reserved0;
    DWORD romHandle;
    DWORD reserved8;
    const char* romName;
    int32_t romNumber;
};
// On the 32-bit target; the native builds of the window-free code have 8-byte pointers.
static_assert(sizeof(void*) != 4 || sizeof(HostRomInfo) == 20, "the host's record is five 32-bit words");

// Module-wide; zero until initPlugin.
struct HostCallbacks {
    FetchRomImageProc fetchRomImage;
    LaunchRomProc launchRom;
    DWORD hostData;
};
static_assert(sizeof(void*) != 4 || sizeof(HostCallbacks) == 12, "three 32-bit words");

