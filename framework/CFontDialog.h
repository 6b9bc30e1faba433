#pragma once
// The common font dialog.

#include <windows.h>
#include <commdlg.h>

class CDC;
class CWnd;

class CFontDialog {
public:
    explicit CFontDialog(const LOGFONTA* pInitial = nullptr,
                         DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS, CDC* pPrinterDC = nullptr,
                         CWnd* pParentWnd = nullptr);
    CFontDialog(const CFontDialog&) = delete;
    CFontDialog& operator=(const CFontDialog&) = delete;

    INT_PTR DoModal();
    COLORREF GetColor() const noexcept { return m_cf.rgbColors; }

    CHOOSEFONTA m_cf;
    LOGFONTA m_lf;
};
