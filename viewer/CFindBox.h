#pragma once
// The find box: modeless, owned by the control's top-level window, in English like the
// control's other texts: the text, "Match case", "Hex bytes" (binary mode only), the direction
// (Up / Down), "Find Next" (the default button: Enter) and "Cancel". Find Next stores the
// box's query as the control's last one and starts it; F3 and Shift+F3 in the box find again.
// Cancel (Escape) stops a running search, else closes the box. The box works inside any
// message loop (a host's modal dialog included): its keys are routed to the dialog manager
// while it exists.

#include "framework/CDialog.h"

class CBFViewCtrl;

class CFindBox : public CDialog {
public:
    explicit CFindBox(CBFViewCtrl* pCtrl);
    ~CFindBox() override;

    // Makes the box, or brings it up, filled from the control's last query with the focus in
    // the text (selected); FALSE when it cannot be made.
    BOOL Open();
    void Close();
};
