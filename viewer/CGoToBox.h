#pragma once
// The go-to box, modal, owned by the control's top-level window: one line of text for a byte
// offset ("4096", "0x1000"), a share ("50%") or, in the text modes, a line ("L120"). OK hands
// the text to the control's StartGoTo; a text that is no place in the file gets a box saying
// so and the go-to box stays, its text selected for another try.

#include "framework/CDialog.h"

class IFindTarget;

class CGoToBox : public CDialog {
public:
    enum : WORD { IDC_GOTO_LABEL = 1001, IDC_GOTO_PLACE };

    explicit CGoToBox(IFindTarget* pTarget);

    // IDOK once the control took a place, IDCANCEL, or -1 when the box could not be made
    // (no control window among them). The focus goes back where it was.
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    IFindTarget* m_pTarget;
    HWND m_hTarget = nullptr;  // the target's window while the box runs
};
