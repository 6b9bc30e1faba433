#include "tests/support/PluginRegistry.h"

namespace {
const char kKey[] = "SOFTWARE\\Kessendrale\\Plugins\\VORTANE";
}  // namespace

PluginRegistry::PluginRegistry() : m_mutex(CreateMutexA(nullptr, FALSE, "VortaneTestsPluginKey")) {
    if (m_mutex) WaitForSingleObject(m_mutex.Get(), INFINITE);  // an abandoned lock is ours too
}

PluginRegistry::~PluginRegistry() {
    Delete("IPSBasePath");
    Delete("OutputPath");
    if (m_mutex) ReleaseMutex(m_mutex.Get());
}

bool PluginRegistry::Set(const char* pszName, const std::string& value, DWORD dwType) {
    ScopedRegKey key;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey, key.Put()) != ERROR_SUCCESS) return false;
    return RegSetValueExA(key.Get(), pszName, 0, dwType, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool PluginRegistry::Delete(const char* pszName) {
    ScopedRegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) return true;
    const LONG rc = RegDeleteValueA(key.Get(), pszName);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool PluginRegistry::Get(const char* pszName, std::string* pValue) {
    ScopedRegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return false;
    char data[1024] = {};
    DWORD cb = sizeof data - 1;
    if (RegQueryValueExA(key.Get(), pszName, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &cb) != ERROR_SUCCESS)
        return false;
    *pValue = data;
    return true;
}
