#pragma once
// The plug-in as the host knows it: a DLL loaded by file name and nine functions found by
// name. Nothing else of the plug-in is linked in.

#include <windows.h>

#include <string>

#include "framework/UniqueHandle.h"
#include "boundary/HostTypes.h"

class PluginModule {
public:
    typedef const char*(WINAPI* TextProc)();
    typedef void(WINAPI* InitPluginProc)(FetchRomImageProc, LaunchRomProc, DWORD, DWORD);
    typedef void(WINAPI* ClickProc)(DWORD, const HostRomInfo*);

    PluginModule() = default;
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // Loads the DLL and resolves all nine exports; on failure Error() says what is missing.
    bool Load(const std::string& path);
    const std::string& Error() const { return m_error; }

    TextProc getName = nullptr;
    TextProc getVersion = nullptr;
    TextProc getAuthor = nullptr;
    TextProc getSDKVersion = nullptr;
    TextProc getSmallComment = nullptr;
    TextProc inPopupMenuHave = nullptr;
    InitPluginProc initPlugin = nullptr;
    SetSizeProc setSize = nullptr;
    ClickProc onPopupMenuHaveClick = nullptr;

private:
    ScopedModule m_module;
    std::string m_error;
};
