#pragma once
// A long find or line count's progress: a small modeless box owned by the control's top-level
// window, shown without taking the focus, with the share of the file walked and a Cancel
// button (Escape in the box likewise) that stops the search through the control.

#include <string>

#include "framework/CDialog.h"

class IFindTarget;

class CSearchProgressBox : public CDialog {
public:
    enum : WORD { IDC_PROGRESS_TEXT = 1001 };

    explicit CSearchProgressBox(IFindTarget* pTarget);
    // Safe while the box is open: the window goes first.
    ~CSearchProgressBox() override;

    // pszWhat: what runs ("Searching", "Counting lines"), shown before the percentage, from
    // 0%. A box already open takes the new text.
    BOOL Open(LPCWSTR pszWhat);
    // 0 to 100 (clamped); the text changes, and is redrawn, only when the number does.
    void SetPercent(int nPercent);
    void Close();

protected:
    BOOL OnInitDialog() override;
    // Enter has no meaning here: only Cancel stops.
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowText();

    IFindTarget* m_pTarget;
    std::wstring m_strWhat;
    int m_nPercent = 0;
};
