#pragma once
// The go-to box, modal, owned by the control's top-level window: one line of text for a byte
// offset ("4096", "0x1000"), a share ("50%") or, in the text modes, a line ("L120"). OK hands
// the text to the control's StartGoTo; a text that is no place in the file gets a box saying
// so and the go-to box stays.

#include "framework/CDialog.h"

class CBFViewCtrl;

class CGoToBox : public CDialog {
public:
    explicit CGoToBox(CBFViewCtrl* pCtrl);
};
