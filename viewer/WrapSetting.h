#pragma once
// Whether the view wraps its rows, remembered as the DWORD value "WordWrap" beside the
// plug-in's other settings. A missing or unreadable value is off.

#include <windows.h>

class WrapSetting {
public:
    static bool Read() noexcept;
    // FALSE when the value could not be stored (a key the user may not write).
    static BOOL Write(bool bWrap) noexcept;
};
