#include "framework/CWnd.h"

#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

int CWnd::MessageBox(const char* pszText, const char* pszCaption, UINT nType) {
    return ::MessageBoxA(GetSafeHwnd(), pszText, pszCaption ? pszCaption : AfxGetAppName(), nType);
}
