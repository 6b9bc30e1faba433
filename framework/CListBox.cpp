#include "framework/CListBox.h"

void CListBox::GetText(int nIndex, CString& rString) const {
    rString.Empty();
    const LRESULT nLength = ::SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0);
    if (nLength <= 0) return;  // LB_ERR: no such item
    char* p = rString.GetBuffer(static_cast<int>(nLength) + 1);
    const LRESULT nCopied = ::SendMessageA(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p));
    rString.ReleaseBuffer(nCopied > 0 && nCopied <= nLength ? static_cast<int>(nCopied) : 0);
}
