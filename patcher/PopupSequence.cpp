#include "patcher/PopupSequence.h"

#include "patcher/CApplyPatchDlg.h"
#include "patcher/CFolderPicker.h"
#include "boundary/SettingsStore.h"

void PopupSequence::Run(const HostRomInfo* pRomInfo, HostCallbacks* pHost) {
    CApplyPatchDlg dlg(pRomInfo, pHost, nullptr);

    char szBase[260] = {};
    // An empty value names no folder (as a base it would be the whole current drive).
    if (!ReadSetting(kSettingBasePath, szBase, sizeof szBase) || szBase[0] == '\0') {
        CFolderPicker picker;
        if (picker.Browse(nullptr, CString(), CApplyPatchDlg::kTitleBaseFolder, CString()) != 0) {
            ::MessageBoxA(nullptr, CApplyPatchDlg::kTitleBaseFolder, VORTANE_NAME, MB_OK);
            return;
        }
        // The dialog reads the setting again when it starts.
        WriteSetting(kSettingBasePath, picker.GetPath());
    }

    dlg.m_strRomName = (pRomInfo && pRomInfo->romName) ? pRomInfo->romName : "";
    dlg.DoModal();
}
