#pragma once
// The host's side of the plug-in boundary: loads vortane.dll by its path, resolves the
// exports by name, hands over callbacks of its own and records what the plug-in asks of
// them. Only one host is active at a time (the callbacks find it through a static).

#include <windows.h>

#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "boundary/HostTypes.h"

class PluginHost {
public:
    // Loads the DLL and calls initPlugin with this host's callbacks.
    PluginHost();
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Empty when the DLL loaded and every export was found; else what failed.
    const std::string& Error() const { return m_error; }

    // The pop-up sequence for one ROM, on this thread; returns when it has ended.
    void Click(const char* pszRomName, int nRomNumber, DWORD dwRomHandle = kRomHandle);

    static constexpr DWORD kRomHandle = 0x00C0FFEE;

    // What fetchRomImage hands over, through the setSize it is given.
    std::string m_rom;

    // Calls received since the last Click.
    int FetchCalls() const { return m_nFetches; }
    DWORD FetchedHandle() const { return m_dwFetchedHandle; }
    DWORD FetchedMinusOne() const { return m_dwFetchedMinusOne; }
    const std::vector<std::string>& Launched() const { return m_launched; }

private:
    static void WINAPI FetchRomImage(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, DWORD dwMinusOne,
                                     SetSizeProc pfnSetSize);
    static void WINAPI LaunchRom(const char* pszPath);

    typedef void(WINAPI* InitPluginProc)(FetchRomImageProc, LaunchRomProc, DWORD, DWORD);
    typedef void(WINAPI* ClickProc)(DWORD, const HostRomInfo*);

    ScopedModule m_module;
    std::string m_error;
    InitPluginProc m_pfnInit = nullptr;
    ClickProc m_pfnClick = nullptr;
    int m_nFetches = 0;
    DWORD m_dwFetchedHandle = 0;
    DWORD m_dwFetchedMinusOne = 0;
    std::vector<std::string> m_launched;
    static PluginHost* s_pActive;
};
