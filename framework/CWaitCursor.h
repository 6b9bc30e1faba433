#pragma once
// The application's wait cursor for one scope.

#include "framework/CWinApp.h"

class CWaitCursor {
public:
    CWaitCursor() noexcept {
        if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(1);
    }
    ~CWaitCursor() {
        if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(-1);
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
