#pragma once
// What one click on the plug-in's pop-up entry runs: make sure a base folder is known, then
// the patch dialog, modally, with no owner window.

#include "boundary/HostTypes.h"

class PopupSequence {
public:
    // Returns when the dialog has closed (or was never shown because no base folder was chosen).
    static void Run(const HostRomInfo* pRomInfo, HostCallbacks* pHost);
};
