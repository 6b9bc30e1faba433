#include "framework/CFontDialog.h"

#include "framework/CDC.h"
#include "framework/CWnd.h"

CFontDialog::CFontDialog(const LOGFONTA* pInitial, DWORD dwFlags, CDC* pPrinterDC,
                         CWnd* pParentWnd)
    : m_cf(), m_lf() {
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_cf.hDC = pPrinterDC ? pPrinterDC->m_hDC : nullptr;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (pInitial) {
        m_lf = *pInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pPrinterDC) m_cf.Flags |= CF_PRINTERFONTS;
}

INT_PTR CFontDialog::DoModal() {
    if (!m_cf.hwndOwner) m_cf.hwndOwner = ::GetActiveWindow();
    return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}
