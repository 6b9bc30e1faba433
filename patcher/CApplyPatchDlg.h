#pragma once
// The modal patch dialog (template 1000). Its controls and handlers come with the dialog
// work; the patch engine's glue is here.

#include "framework/CDialog.h"
#include "framework/CString.h"
#include "plugin/boundary/HostTypes.h"

class CApplyPatchDlg : public CDialog {
public:
    enum { IDD = 1000 };

    CApplyPatchDlg(const HostRomInfo* pRomInfo, HostCallbacks* pHost, CWnd* pParent = nullptr);
    ~CApplyPatchDlg() override;

    // Fetches the ROM from the host, applies the patch at patchPath and writes
    // "<output folder>\patched_<rom>.gba". *pOutPath is set only when the whole patch was
    // applied and the file written; it stays empty after every failure.
    void ApplyPatch(CString patchPath, CString* pOutPath);

    const HostRomInfo* m_pRomInfo;
    HostCallbacks* m_pHost;
    CString m_strRomName;
    CString m_strBaseFolder;
    CString m_strOutputFolder;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // A message box owned by the dialog: the format filled with one path.
    void Report(const char* pszFormat, const char* pszPath);
};
