#pragma once
// The class library's message box: the application's name as caption, owned by the
// thread's active window.

#include <windows.h>

int AfxMessageBox(const char* pszText, UINT nType = MB_OK);
// The same for a text in any script.
int AfxMessageBox(const wchar_t* pszText, UINT nType = MB_OK);
