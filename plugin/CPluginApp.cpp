#include "plugin/CPluginApp.h"

BEGIN_MESSAGE_MAP(CPluginApp, CWinApp)
END_MESSAGE_MAP()

CPluginApp::CPluginApp() : CWinApp(nullptr) {}

CPluginApp::~CPluginApp() = default;

CPluginApp theApp;
