#pragma once

#include <windows.h>

// Lines to scroll per wheel notch as the system is set (WHEEL_PAGESCROLL: a page per notch);
// 3 when the setting cannot be read.
UINT GetWheelScrollLines();
