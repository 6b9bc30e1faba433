#pragma once
// A combo box control of a dialog. Indices come from the control; a text for an index the
// control does not hold is empty.

#include "framework/CWnd.h"

class CComboBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
    int SetCurSel(int nSelect) { return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, nSelect, 0)); }
    // The index where the (sorted) control put the string, CB_ERR or CB_ERRSPACE.
    int AddString(const char* pszString) {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszString)));
    }
    void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
    void GetLBText(int nIndex, CString& rString) const;
};
