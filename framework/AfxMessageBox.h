#pragma once
// The class library's message box: the application's name as caption, owned by the
// thread's active window.

#include <windows.h>

int AfxMessageBox(const char* pszText, UINT nType = MB_OK);
