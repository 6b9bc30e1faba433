#pragma once
// A modal dialog made from a template: a resource of the module (or a template in memory),
// run by DoModal. The object is attached to the dialog window before its first message, so
// its message map sees the controls' notifications; WM_INITDIALOG reaches OnInitDialog.
// OK and Cancel (Enter, Escape and the close box included) reach OnOK and OnCancel.

#include "framework/CDataExchange.h"
#include "framework/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog: the value given to EndDialog, or -1 when the dialog could
    // not be made (no such template, a control whose class is unknown, no memory).
    virtual INT_PTR DoModal();
    // The template in memory in place of the resource; it must outlive DoModal.
    void InitModalIndirect(LPCDLGTEMPLATEA pTemplate) noexcept { m_pTemplate = pTemplate; }
    void EndDialog(int nResult);

    // Moves data between the controls and the members (TRUE: controls to members).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Shows the members in the controls. TRUE lets the system set the focus.
    virtual BOOL OnInitDialog();
    // Takes the controls' data, then ends the dialog with IDOK.
    virtual void OnOK();
    // Ends the dialog with IDCANCEL; changes nothing.
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    LPCDLGTEMPLATEA m_pTemplate = nullptr;
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
