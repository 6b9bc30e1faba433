#pragma once

#include "framework/CWinApp.h"

// The module's one application object: all start-up and shut-down work is the framework's.
class CPluginApp : public CWinApp {
public:
    CPluginApp();
    ~CPluginApp() override;

protected:
    DECLARE_MESSAGE_MAP()
};

extern CPluginApp theApp;
