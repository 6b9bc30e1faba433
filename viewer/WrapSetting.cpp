#include "viewer/WrapSetting.h"

#include "framework/UniqueHandle.h"
#include "res/resource.h"

namespace {

constexpr char kKey[] = "SOFTWARE\\Kessendrale\\Plugins\\" VORTANE_NAME;
constexpr char kValue[] = "WordWrap";

}  // namespace

bool WrapSetting::Read() noexcept {
    ScopedRegKey key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return false;
    DWORD dwType = 0, dwValue = 0, cb = sizeof(dwValue);
    if (::RegQueryValueExA(key.Get(), kValue, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cb) !=
            ERROR_SUCCESS ||
        dwType != REG_DWORD || cb != sizeof(dwValue))
        return false;
    return dwValue != 0;
}

BOOL WrapSetting::Write(bool bWrap) noexcept {
    ScopedRegKey key;
    if (::RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey, key.Put()) != ERROR_SUCCESS) return FALSE;
    const DWORD dwValue = bWrap ? 1 : 0;
    return ::RegSetValueExA(key.Get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                            sizeof(dwValue)) == ERROR_SUCCESS;
}
