#include "patcher/CApplyPatchDlg.h"

#include <cstring>

#include "fileaccess/CDirScanner.h"
#include "fileaccess/ShortPaths.h"
#include "framework/CFile.h"
#include "framework/ScopedRedrawOff.h"
#include "patcher/ApplyMessages.h"
#include "patcher/CFolderPicker.h"
#include "patcher/HostSetSize.h"
#include "patcher/OutputFileName.h"
#include "patcher/engine/ApplyJob.h"
#include "boundary/SettingsStore.h"

const char CApplyPatchDlg::kTitleBaseFolder[] = "Veuillez s\xE9lectioner le r\xE9pertoire de base.";
const char CApplyPatchDlg::kTitleOutputFolder[] =
    "Veuillez s\xE9lectioner le r\xE9pertoire de sortie des fichiers patch\xE9s.";

namespace {
const char kCaption[] = VORTANE_NAME;

// The path relative to the folder it starts with. Only the leading copy goes: a relative or
// short base can occur again inside a path (base "ips" in "Hacks\chips\x.ips").
CString WithoutPrefix(const CString& strPath, const CString& strPrefix) {
    const int n = strPrefix.GetLength();
    if (n > 0 && strPath.GetLength() >= n && std::memcmp(strPath.c_str(), strPrefix.c_str(), n) == 0)
        return strPath.Mid(n);
    return strPath;
}

}  // namespace

BEGIN_MESSAGE_MAP(CApplyPatchDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE_BASE, OnBrowseBaseFolder)
    ON_CBN_SELCHANGE(IDC_FOLDERS, OnSelchangeFolders)
    ON_LBN_SELCHANGE(IDC_PATCHES, OnSelchangePatches)
    ON_BN_CLICKED(IDC_FONT, OnFont)
    ON_BN_CLICKED(IDC_BROWSE_OUTPUT, OnBrowseOutputFolder)
END_MESSAGE_MAP()

CApplyPatchDlg::CApplyPatchDlg(const HostRomInfo* pRomInfo, HostCallbacks* pHost, CWnd* pParent)
    : CDialog(IDD, pParent), m_pRomInfo(pRomInfo), m_pHost(pHost) {}

// The dialog window goes first, while the controls' objects still exist to see it go.
CApplyPatchDlg::~CApplyPatchDlg() { DestroyAttachedWindow(); }

void CApplyPatchDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LAUNCH, m_btnLaunch);
    DDX_Control(pDX, IDC_README_PATH, m_stReadme);
    DDX_Text(pDX, IDC_ROM_NAME, m_strRomName);
    DDX_Text(pDX, IDC_BASE_FOLDER, m_strBaseFolder);
    DDX_Control(pDX, IDC_FOLDERS, m_cbFolders);
    DDX_Control(pDX, IDC_PATCHES, m_lbPatches);
    DDX_Control(pDX, IDC_VIEWER, m_viewer);
    DDX_Text(pDX, IDC_OUTPUT_FOLDER, m_strOutputFolder);
}

BOOL CApplyPatchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(kCaption);

    char szPath[260] = {};
    CString strBase;
    // An empty value names no folder: as a base it would stand for the root of the current
    // drive, and the dialog would list every folder on it before it shows.
    if (ReadSetting(kSettingBasePath, szPath, sizeof szPath) && szPath[0] != '\0') {
        strBase = szPath;
    } else if (!BrowseAndStore(kTitleBaseFolder, kSettingBasePath, strBase)) {
        MessageBox(kTitleBaseFolder, kCaption, MB_OK);
        EndDialog(IDOK);
        return FALSE;
    }
    FillFolders(strBase);

    if (ReadSetting(kSettingOutputPath, szPath, sizeof szPath)) {
        UpdateData(TRUE);
        m_strOutputFolder = szPath;
        UpdateData(FALSE);
    }
    return TRUE;
}

CString CApplyPatchDlg::ListedBase() const {
    CString strBase = m_strBaseFolder;
    CDirScanner::StripTrailingSlash(strBase);
    return strBase;
}

void CApplyPatchDlg::FillFolders(CString base) {
    CDirScanner scanner;
    UpdateData(TRUE);
    m_strBaseFolder = base;
    const CString strBase = ListedBase();
    scanner.ScanFolders(base, TRUE);

    {
        ScopedRedrawOff redrawOff(m_cbFolders.m_hWnd);
        m_cbFolders.ResetContent();
        for (const CString& strFolder : scanner.m_arrFolders) {
            CString strItem;
            if (strFolder == strBase) {
                strItem = "\\";
            } else {
                strItem = WithoutPrefix(strFolder, strBase);
            }
            if (strItem.IsEmpty()) continue;
            m_cbFolders.AddString(strItem);
        }
    }
    m_cbFolders.SetCurSel(0);
    OnSelchangeFolders();
    UpdateData(FALSE);
}

void CApplyPatchDlg::OnSelchangeFolders() {
    CString strItem;
    m_cbFolders.GetLBText(m_cbFolders.GetCurSel(), strItem);
    const CString strBase = ListedBase();
    const CString strFolder = strBase + strItem;
    const CString strPrefix = strBase + "\\";

    CDirScanner scanner;
    scanner.ScanFolders(strFolder, FALSE);
    for (const char* pszPattern : {"*%d*.ips", "*%d*.bps", "*%d*.ups", "*%d*.xdelta", "*%d*.vcdiff"}) {
        CString strPattern;
        strPattern.Format(pszPattern, RomNumber());
        scanner.ScanFiles(strPattern, TRUE, FALSE);
    }

    ScopedRedrawOff redrawOff(m_lbPatches.m_hWnd);
    m_lbPatches.ResetContent();
    m_arrPatchPaths.clear();
    for (const CDirEntry& entry : scanner.m_arrEntries) {
        const int nIndex = m_lbPatches.AddString(WithoutPrefix(entry.m_strPath, strPrefix));
        if (nIndex < 0) continue;
        m_lbPatches.SetItemData(nIndex, m_arrPatchPaths.size());
        m_arrPatchPaths.push_back(entry.OpenPath());
    }
}

CString CApplyPatchDlg::PatchPath(int nIndex) const {
    CString strItem;
    m_lbPatches.GetText(nIndex, strItem);
    CString strPath;
    strPath.Format("%s\\%s", ListedBase().c_str(), strItem.c_str());
    // A name the code page cannot hold is listed with '?' and opens through its 8.3 name.
    const DWORD_PTR nPath = m_lbPatches.GetItemData(nIndex);
    if (strItem.Find('?') >= 0 && nPath < m_arrPatchPaths.size()) return m_arrPatchPaths[nPath];
    return strPath;
}

void CApplyPatchDlg::OnSelchangePatches() {
    const int nIndex = m_lbPatches.GetCurSel();
    if (nIndex == LB_ERR) return;  // nothing selected: nothing to show
    const CString strPatch = PatchPath(nIndex);
    if (strPatch.GetLength() < 3) return;
    CString strItem;
    m_lbPatches.GetText(nIndex, strItem);
    CString strReadme;
    if (strItem.Find('?') >= 0) {
        strReadme = ShortPaths::SiblingOf(strPatch, L"txt");
        if (strReadme.IsEmpty()) return;
    } else {
        strReadme = strPatch.Left(strPatch.GetLength() - 3) + "txt";
    }

    CFile file;
    if (!file.Open(strReadme, CFile::modeRead | CFile::shareDenyNone)) return;
    file.Close();
    m_stReadme.SetWindowText(strReadme);
    m_viewer.OpenFile(strReadme, 0, TRUE);
    m_viewer.SetColors(0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, TRUE);
    m_viewer.SetViewFont("Courier New", 8);
}

void CApplyPatchDlg::OnFont() { m_viewer.ChooseViewFont(); }

bool CApplyPatchDlg::BrowseAndStore(const char* pszTitle, const char* pszSetting, CString& rFolder) {
    CFolderPicker picker;
    if (picker.Browse(m_hWnd, CString(), pszTitle, rFolder) != 0) return false;
    rFolder = picker.GetPath();
    WriteSetting(pszSetting, rFolder);
    return true;
}

void CApplyPatchDlg::OnBrowseBaseFolder() {
    UpdateData(TRUE);
    BrowseAndStore(kTitleBaseFolder, kSettingBasePath, m_strBaseFolder);
    UpdateData(FALSE);
    FillFolders(m_strBaseFolder);
}

void CApplyPatchDlg::OnBrowseOutputFolder() {
    UpdateData(TRUE);
    BrowseAndStore(kTitleOutputFolder, kSettingOutputPath, m_strOutputFolder);
    UpdateData(FALSE);
}

void CApplyPatchDlg::OnOK() {
    if (m_strOutputFolder.IsEmpty() &&
        !BrowseAndStore(kTitleOutputFolder, kSettingOutputPath, m_strOutputFolder)) {
        MessageBox(kTitleOutputFolder, kCaption, MB_OK);
        CDialog::OnOK();
        return;
    }

    const int nIndex = m_lbPatches.GetCurSel();
    const int nCount = m_lbPatches.GetCount();
    const bool bApplied = nIndex != LB_ERR && nCount >= 1;
    CString strOutPath;
    if (bApplied) ApplyPatch(PatchPath(nIndex), &strOutPath);

    CDialog::OnOK();

    if (bApplied && m_btnLaunch.GetCheck() == BST_CHECKED && !strOutPath.IsEmpty()) {
        LaunchRomProc pfnLaunch = m_pHost ? m_pHost->launchRom : nullptr;
        if (pfnLaunch) pfnLaunch(strOutPath);
    }
}

void CApplyPatchDlg::ApplyPatch(CString patchPath, CString* pOutPath) {
    const CString strOut = OutputFileName::Build(m_strOutputFolder, m_pRomInfo ? m_pRomInfo->romName : "", RomNumber());
    const ApplyOutcome outcome = ApplyJob::Run(m_pHost, m_pRomInfo, &setSize, patchPath, strOut);
    if (outcome.status == ApplyStatus::Written) {
        if (pOutPath) *pOutPath = outcome.outPath.c_str();
        return;
    }
    const CString strText = ApplyMessages::For(outcome, patchPath, strOut);
    if (!strText.IsEmpty()) MessageBox(strText, kCaption, MB_OK);
}
