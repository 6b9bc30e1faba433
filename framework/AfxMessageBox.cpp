#include "framework/AfxMessageBox.h"

#include "framework/CWinApp.h"

int AfxMessageBox(const char* pszText, UINT nType) {
    return ::MessageBoxA(::GetActiveWindow(), pszText, AfxGetAppName(), nType);
}
