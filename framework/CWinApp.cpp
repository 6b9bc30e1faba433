#include "framework/CWinApp.h"

#include <cstring>

namespace {
CWinApp* g_pApp = nullptr;
HINSTANCE g_hModule = nullptr;
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* pszAppName) : m_pszAppName(pszAppName) { g_pApp = this; }

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::DoWaitCursor(int nCode) {
    if (nCode > 0) {
        if (m_nWaitCursorCount++ == 0)
            m_hcurWaitCursorRestore = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        else
            ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    } else if (nCode < 0 && m_nWaitCursorCount > 0) {
        if (--m_nWaitCursorCount == 0) ::SetCursor(m_hcurWaitCursorRestore);
    }
}

void CWinApp::SetCurrentHandles(HINSTANCE hInstance) {
    m_hInstance = hInstance;
    if (!m_pszAppName || m_pszAppName == m_szTitle) {
        // Without a name of its own the application takes its title resource, else the
        // module's file name without folder and extension.
        if (::LoadStringA(hInstance, AFX_IDS_APP_TITLE, m_szTitle, sizeof m_szTitle) <= 0) {
            char path[MAX_PATH] = {};
            DWORD n = ::GetModuleFileNameA(hInstance, path, MAX_PATH);
            const char* name = path;
            for (DWORD i = 0; i < n; ++i)
                if (path[i] == '\\' || path[i] == '/') name = path + i + 1;
            lstrcpynA(m_szTitle, name, sizeof m_szTitle);
            if (char* dot = strrchr(m_szTitle, '.')) *dot = 0;
        }
        m_pszAppName = m_szTitle;
    }
}

CWinApp* AfxGetApp() noexcept { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() noexcept {
    return g_hModule ? g_hModule : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() noexcept { return AfxGetInstanceHandle(); }

const char* AfxGetAppName() noexcept {
    return (g_pApp && g_pApp->m_pszAppName) ? g_pApp->m_pszAppName : "";
}

void AfxDllAttach(HINSTANCE hInstance) {
    g_hModule = hInstance;
    if (g_pApp) {
        g_pApp->SetCurrentHandles(hInstance);
        g_pApp->InitInstance();
    }
}

void AfxDllDetach() {
    if (g_pApp) g_pApp->ExitInstance();
}
