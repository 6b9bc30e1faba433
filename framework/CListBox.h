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

    // Lists of several selected items (LBS_EXTENDEDSEL, LBS_MULTIPLESEL); a single-selection
    // list answers LB_ERR to the first two.
    int GetSelCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
    // Up to nMaxItems indices of selected items, in list order, into rgIndex: how many were
    // written, or LB_ERR.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const {
        return static_cast<int>(
            ::SendMessageA(m_hWnd, LB_GETSELITEMS, nMaxItems, reinterpret_cast<LPARAM>(rgIndex)));
    }
    // Positive when the item is selected, 0 when not, LB_ERR for no such item.
    int GetSel(int nIndex) const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSEL, nIndex, 0)); }
    // The item with the focus rectangle: the one last clicked or reached by a key.
    int GetCaretIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCARETINDEX, 0, 0)); }
    void GetText(int nIndex, CString& rString) const;
};
