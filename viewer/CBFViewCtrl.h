#pragma once
// The viewer control: the window that shows a file through a display mode and carries its
// scroll bars. For now only the window part that the display modes use.

#include <windows.h>

#include "framework/CWnd.h"

class CBFViewCtrl : public CWnd {
    DECLARE_DYNAMIC(CBFViewCtrl)
public:
    CBFViewCtrl() = default;
    ~CBFViewCtrl() override = default;
};
