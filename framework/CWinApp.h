#pragma once
// The one application object of a module. In a DLL the module's start-up hands it the
// instance handle (AfxDllAttach) before any export can run.

#include <windows.h>

#include "framework/AfxRes.h"
#include "framework/CCmdTarget.h"

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // +1 shows the wait cursor, -1 restores the cursor shown before; nests.
    virtual void DoWaitCursor(int nCode);

    HINSTANCE m_hInstance = nullptr;
    const char* m_pszAppName = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    char m_szTitle[64] = {};
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;
    friend void AfxDllAttach(HINSTANCE);
    void SetCurrentHandles(HINSTANCE hInstance);
};

CWinApp* AfxGetApp() noexcept;
// The module's instance: the DLL's once attached, else the program's.
HINSTANCE AfxGetInstanceHandle() noexcept;
HINSTANCE AfxGetResourceHandle() noexcept;
const char* AfxGetAppName() noexcept;

// Called from the DLL's entry point.
void AfxDllAttach(HINSTANCE hInstance);
void AfxDllDetach();

