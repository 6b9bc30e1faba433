#pragma once
// A long find or line count's progress: a small modeless box owned by the control's top-level
// window, shown without taking the focus, with the share of the file walked and a Cancel
// button (Escape in the box likewise) that stops the search through the control.

#include "framework/CDialog.h"

class CBFViewCtrl;

class CSearchProgressBox : public CDialog {
public:
    explicit CSearchProgressBox(CBFViewCtrl* pCtrl);
    ~CSearchProgressBox() override;

    // pszWhat: "Searching" or "Counting lines", shown before the percentage.
    BOOL Open(LPCSTR pszWhat);
    void SetPercent(int nPercent);
    void Close();
};
