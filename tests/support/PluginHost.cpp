#include "tests/support/PluginHost.h"

#include <cstring>

#include "tests/support/TestPaths.h"

PluginHost* PluginHost::s_pActive = nullptr;

PluginHost::PluginHost() {
    const std::string path = testpaths::PluginDll();
    m_module.Reset(LoadLibraryA(path.c_str()));
    if (!m_module) {
        m_error = "cannot load " + path + ", error " + std::to_string(GetLastError());
        return;
    }
    // A host knows the plug-in by these names only.
    const char* const names[] = {"getName",    "getVersion",      "getAuthor",          "getSDKVersion",
                                 "getSmallComment", "inPopupMenuHave", "initPlugin", "setSize",
                                 "onPopupMenuHaveClick"};
    for (const char* name : names)
        if (!GetProcAddress(m_module.Get(), name)) m_error += std::string(m_error.empty() ? "" : ", ") + name;
    if (!m_error.empty()) {
        m_error = "exports missing: " + m_error;
        return;
    }
    m_pfnInit = reinterpret_cast<InitPluginProc>(
        reinterpret_cast<void*>(GetProcAddress(m_module.Get(), "initPlugin")));
    m_pfnClick = reinterpret_cast<ClickProc>(
        reinterpret_cast<void*>(GetProcAddress(m_module.Get(), "onPopupMenuHaveClick")));
    s_pActive = this;
    m_pfnInit(&FetchRomImage, &LaunchRom, 0x12345678, 0);
}

PluginHost::~PluginHost() {
    if (s_pActive == this) s_pActive = nullptr;
}

void PluginHost::Click(const char* pszRomName, int nRomNumber, DWORD dwRomHandle) {
    m_nFetches = 0;
    m_dwFetchedHandle = m_dwFetchedMinusOne = 0;
    m_launched.clear();
    if (!m_pfnClick) return;
    // The unread words hold values a plug-in must not depend on.
    HostRomInfo info = {0xDEADBEEF, dwRomHandle, 0xDEADBEEF, pszRomName, nRomNumber};
    m_pfnClick(0xDEADBEEF, &info);
}

void WINAPI PluginHost::FetchRomImage(void** ppBuffer, DWORD* pdwSize, DWORD romHandle, DWORD dwMinusOne,
                                      SetSizeProc pfnSetSize) {
    PluginHost* p = s_pActive;
    if (!p) return;
    ++p->m_nFetches;
    p->m_dwFetchedHandle = romHandle;
    p->m_dwFetchedMinusOne = dwMinusOne;
    if (p->m_rom.empty() || !pfnSetSize) return;
    void* pData = pfnSetSize(ppBuffer, pdwSize, static_cast<DWORD>(p->m_rom.size()));
    if (pData) memcpy(pData, p->m_rom.data(), p->m_rom.size());
}

void WINAPI PluginHost::LaunchRom(const char* pszPath) {
    if (PluginHost* p = s_pActive) p->m_launched.push_back(pszPath ? pszPath : "(null)");
}
