#pragma once

#include <windows.h>

// Registers the class unless the module already has one of that name; FALSE on failure.
BOOL AfxRegisterClass(WNDCLASSA* pWndClass);
