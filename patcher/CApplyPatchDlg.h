#pragma once
// The modal patch dialog (template 1000): the ROM's name, the base folder and the folders
// below it, the matching patches of the chosen folder (several may be selected), the readme
// of the patch last clicked in the viewer, and the output folder. OK applies the selected
// patch, or the selected patches in the order they were selected once the user agreed to
// that order, and may ask the host to start the result.

#include <vector>

#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CListBox.h"
#include "framework/CStatic.h"
#include "framework/CString.h"
#include "boundary/HostTypes.h"
#include "patcher/SelectionOrder.h"
#include "res/resource.h"
#include "viewer/CBFViewCtrl.h"

class CApplyPatchDlg : public CDialog {
public:
    enum { IDD = IDD_APPLY_PATCH };

    // The two titles of the folder picker, also the texts of the boxes shown when none is chosen.
    static const char kTitleBaseFolder[];
    static const char kTitleOutputFolder[];

    CApplyPatchDlg(const HostRomInfo* pRomInfo, HostCallbacks* pHost, CWnd* pParent = nullptr);
    ~CApplyPatchDlg() override;

    // Lists base and the folders below it ("\" for base itself) and fills the patch list for
    // the first of them.
    void FillFolders(CString base);

    // Fetches the ROM from the host, applies the patch at patchPath by its format and writes
    // "<output folder>\patched_<rom>.gba"; a failure is told in a box owned by the dialog.
    // *pOutPath is set only when the whole patch was applied and the file written; it stays
    // empty after every failure.
    void ApplyPatch(CString patchPath, CString* pOutPath);
    // The same for the patches in order, each applied to the result of the one before; with
    // two or more, the box of a failing step tells which step it was.
    void ApplyChain(const std::vector<CString>& patchPaths, CString* pOutPath);

    const HostRomInfo* m_pRomInfo;
    HostCallbacks* m_pHost;
    CButton m_btnLaunch;
    CStatic m_stReadme;
    CString m_strRomName;
    CString m_strBaseFolder;
    CComboBox m_cbFolders;
    CListBox m_lbPatches;
    CBFViewCtrl m_viewer;
    CString m_strOutputFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnBrowseBaseFolder();
    void OnSelchangeFolders();
    void OnSelchangePatches();
    void OnFont();
    void OnBrowseOutputFolder();

    DECLARE_MESSAGE_MAP()

private:
    // What opens each listed patch, by the index its list item keeps as its data.
    std::vector<CString> m_arrPatchPaths;
    // The selected patches of the list, in the order they were selected.
    SelectionOrder m_selectionOrder;

    // Asks for a folder in a fresh picker owned by the dialog, opened on rFolder; a chosen one
    // goes into rFolder and the setting at once. False when none was chosen (rFolder unchanged).
    bool BrowseAndStore(const char* pszTitle, const char* pszSetting, CString& rFolder);
    // The base folder as the folder lists name it: a drive's root (C:\) without its separator,
    // so that "\" and "\Hacks" added to it make the folders' paths.
    CString ListedBase() const;
    // The path of the list's item nIndex that opens it: the base folder, "\" and the item, or
    // the 8.3 form for a name the code page cannot hold.
    CString PatchPath(int nIndex) const;
    // The list's selected items in list order.
    std::vector<int> SelectedPatches() const;
    // Yes to the question that lists the patches in the order they will be applied.
    bool ConfirmChain(const std::vector<int>& order);
    // "<output folder>\patched_<rom>.gba" by the output name's rule.
    CString OutputPath() const;
    int RomNumber() const noexcept { return m_pRomInfo ? m_pRomInfo->romNumber : 0; }
};
