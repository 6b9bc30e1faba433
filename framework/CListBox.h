#pragma once
// A list box control of a dialog. Indices come from the control; a text for an index the
// control does not hold is empty.

#include "framework/CWnd.h"

class CListBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)); }
    // LB_ERR when nothing is selected.
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)); }
    int SetCurSel(int nSelect) { return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCURSEL, nSelect, 0)); }
    // The index where the (sorted) control put the string, LB_ERR or LB_ERRSPACE.
    int AddString(const char* pszString) {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszString)));
    }
    // The value kept with an item (it moves with the item as the control sorts); LB_ERR on failure.
    int SetItemData(int nIndex, DWORD_PTR dwData) {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwData)));
    }
    DWORD_PTR GetItemData(int nIndex) const {
        return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, nIndex, 0));
    }
    void ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
    void GetText(int nIndex, CString& rString) const;
};
