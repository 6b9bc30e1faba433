#pragma once
// The plug-in's registry key (HKLM "SOFTWARE\Kessendrale\Plugins\VORTANE") for a test that
// arranges its values. Test processes run in parallel and share the key: the object holds a
// session-wide lock while it lives and deletes both folder values when it goes away.

#include <windows.h>

#include <string>

#include "framework/UniqueHandle.h"

class PluginRegistry {
public:
    PluginRegistry();
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    static bool Set(const char* pszName, const std::string& value, DWORD dwType = REG_EXPAND_SZ);
    static bool Delete(const char* pszName);
    // False when the value is missing.
    static bool Get(const char* pszName, std::string* pValue);

private:
    ScopedHandle m_mutex;
};
