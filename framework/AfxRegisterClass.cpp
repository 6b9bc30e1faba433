#include "framework/AfxRegisterClass.h"

BOOL AfxRegisterClass(WNDCLASSA* pWndClass) {
    if (!pWndClass || !pWndClass->lpszClassName) return FALSE;
    WNDCLASSA existing;
    if (::GetClassInfoA(pWndClass->hInstance, pWndClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClassA(pWndClass) != 0;
}
