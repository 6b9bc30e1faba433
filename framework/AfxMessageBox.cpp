#include "framework/AfxMessageBox.h"

#include "framework/AnsiWide.h"
#include "framework/CWinApp.h"

int AfxMessageBox(const char* pszText, UINT nType) {
    return ::MessageBoxA(::GetActiveWindow(), pszText, AfxGetAppName(), nType);
}

int AfxMessageBox(const wchar_t* pszText, UINT nType) {
    return ::MessageBoxW(::GetActiveWindow(), pszText, WideFromAnsi(AfxGetAppName()).c_str(), nType);
}
