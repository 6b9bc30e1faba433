#include "boundary/SettingsStore.h"

#include <cstring>

#include "framework/CString.h"
#include "framework/UniqueHandle.h"
#include "res/resource.h"

namespace {
CString SettingsKeyPath() {
    return CString("SOFTWARE\\Kessendrale\\Plugins\\" VORTANE_NAME);
}
}  // namespace

BOOL WriteSetting(const char* valueName, const char* value) {
    if (!value) return 0;
    const CString keyPath = SettingsKeyPath();
    ScopedRegKey key;
    if (::RegCreateKeyA(HKEY_LOCAL_MACHINE, keyPath, key.Put()) != ERROR_SUCCESS) return 0;
    const DWORD cbData = static_cast<DWORD>(std::strlen(value) + 1);
    return ::RegSetValueExA(key.Get(), valueName, 0, REG_EXPAND_SZ,
                            reinterpret_cast<const BYTE*>(value), cbData) == ERROR_SUCCESS;
}

BOOL ReadSetting(const char* valueName, char* buffer, DWORD bufferSize) {
    if (!buffer || bufferSize == 0) return 0;
    const CString keyPath = SettingsKeyPath();
    ScopedRegKey key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
        return 0;
    DWORD cbData = bufferSize;
    if (::RegQueryValueExA(key.Get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                           &cbData) != ERROR_SUCCESS)
        return 0;
    // Data stored by other means need not end in a zero; callers use the buffer as a
    // string, so terminate it here or refuse it when there is no room left.
    if (cbData > bufferSize) return 0;
    if (std::memchr(buffer, 0, cbData)) return 1;
    if (cbData == bufferSize) return 0;
    buffer[cbData] = '\0';
    return 1;
}
