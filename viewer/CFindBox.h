#pragma once
// The find box: modeless, owned by the control's top-level window, in English like the
// control's other texts: the text, "Match case", "Hex bytes" (binary mode only), the direction
// (Up / Down), "Find Next" (the default button: Enter) and "Cancel". Find Next stores the
// box's query as the control's last one and starts it; F3 and Shift+F3 in the box find again.
// Cancel (Escape) stops a running search, else closes the box. The box works inside any
// message loop (a host's modal dialog included): its keys are routed to the dialog manager
// while it exists.

#include "framework/CDialog.h"
#include "viewer/FindQuery.h"

class IFindTarget;

class CFindBox : public CDialog {
public:
    enum : WORD {
        IDC_FIND_TEXT = 1001,
        IDC_FIND_MATCHCASE,
        IDC_FIND_HEX,
        IDC_FIND_UP,
        IDC_FIND_DOWN,
    };

    explicit CFindBox(IFindTarget* pTarget);
    // Safe while the box is open: the window goes first.
    ~CFindBox() override;

    // Makes the box, or brings it up, filled from the control's last query with the focus in
    // the text (selected); FALSE when it cannot be made.
    BOOL Open();
    // Destroys the box; the focus goes back to the control if the box had it.
    void Close();

    // F3 and Shift+F3: the box's query, again, in that direction.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Coming back to the box: the control may show another file, of another kind, by now.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowQuery(const FindQuery& query);
    // Hex bytes only where the file shown takes them.
    FindQuery ReadQuery() const;
    void UpdateHexEnabled();
    void FocusText();

    IFindTarget* m_pTarget;
    // The target's window, or NULL when it has none.
    HWND TargetWindow() const;
};
