#pragma once
// A dialog made from a template: a resource of the module (or a template in memory), run
// modally by DoModal, or made modeless from a template in memory by CreateIndirect. The object
// is attached to the dialog window before its first message, so its message map sees the
// controls' notifications; WM_INITDIALOG reaches OnInitDialog. OK and Cancel (Enter, Escape
// and the close box included) reach OnOK and OnCancel, which end a modal dialog and destroy a
// modeless one. A modeless dialog's keys reach the dialog manager in any message loop of its
// thread (CDialogKeyRouter).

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

    // Makes the dialog modeless, owned by hWndOwner (may be NULL), and returns at once; the
    // template may go once this returns. Shown only if the template says WS_VISIBLE. FALSE when
    // the dialog could not be made, OnInitDialog threw, or its keys could not be routed; no
    // window is left then.
    BOOL CreateIndirect(LPCDLGTEMPLATEA pTemplate, HWND hWndOwner);
    bool IsModeless() const noexcept { return m_bModeless; }

    // A keyboard message of a modeless dialog, before its loop dispatches it: TRUE when the
    // dialog took it. By default the dialog manager's own keys, typed characters in Unicode
    // (CDialogKeyRouter::DialogMessage).
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Moves data between the controls and the members (TRUE: controls to members).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    // DoModal's owner when there is no m_pParentWnd: a window that has no object of ours.
    HWND m_hWndOwner = nullptr;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Shows the members in the controls. TRUE lets the system set the focus.
    virtual BOOL OnInitDialog();
    // Takes the controls' data, then ends the dialog with IDOK (a modeless one: destroys it).
    virtual void OnOK();
    // Ends the dialog with IDCANCEL (a modeless one: destroys it); changes nothing.
    virtual void OnCancel();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    // Ends the dialog the way it was made.
    void Finish(int nResult);

    LPCDLGTEMPLATEA m_pTemplate = nullptr;
    bool m_bModeless = false;
    bool m_bInitFailed = false;
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
