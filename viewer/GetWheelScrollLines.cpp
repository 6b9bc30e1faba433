#include "viewer/GetWheelScrollLines.h"

#include <cstdlib>

#include "framework/UniqueHandle.h"

UINT GetWheelScrollLines() {
    UINT nLines = 3;
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL bKnown = ::GetVersionExA(&vi);
#pragma GCC diagnostic pop
    const bool bWin95 = vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && vi.dwMinorVersion == 0;
    if (bKnown && !bWin95) {
        ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
        return nLines;
    }

    // Windows 95 keeps the setting only in the user's desktop settings.
    ScopedRegKey hKey;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE,
                        hKey.Put()) != ERROR_SUCCESS)
        return nLines;
    char szValue[128] = {};
    DWORD cb = sizeof(szValue) - 1;  // room for a terminator the stored value may lack
    if (::RegQueryValueExA(hKey.Get(), "WheelScrollLines", nullptr, nullptr,
                           reinterpret_cast<BYTE*>(szValue), &cb) == ERROR_SUCCESS)
        nLines = static_cast<UINT>(std::strtoul(szValue, nullptr, 10));
    return nLines;
}
