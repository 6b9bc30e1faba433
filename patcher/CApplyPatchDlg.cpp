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
    m_selectionOrder.Clear();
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

std::vector<int> CApplyPatchDlg::SelectedPatches() const {
    const int nCount = m_lbPatches.GetSelCount();
    if (nCount <= 0) return {};
    std::vector<int> items(static_cast<size_t>(nCount));
    const int nGot = m_lbPatches.GetSelItems(nCount, items.data());
    items.resize(nGot > 0 && nGot <= nCount ? static_cast<size_t>(nGot) : 0);
    return items;
}

void CApplyPatchDlg::OnSelchangePatches() {
    m_selectionOrder.Update(SelectedPatches());
    const std::vector<int>& order = m_selectionOrder.Order();
    if (order.empty()) return;  // nothing selected: nothing to show
    // The item clicked or reached by a key; one that a Ctrl+click just took out leaves the
    // readme to the patch selected last of those that stay.
    int nIndex = m_lbPatches.GetCaretIndex();
    if (nIndex < 0 || m_lbPatches.GetSel(nIndex) <= 0) nIndex = order.back();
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

bool CApplyPatchDlg::ConfirmChain(const std::vector<int>& order) {
    std::vector<CString> names;
    for (int nIndex : order) {
        CString strItem;
        m_lbPatches.GetText(nIndex, strItem);
        names.push_back(strItem);
    }
    return MessageBox(ApplyMessages::ChainConfirmation(names), kCaption, MB_YESNO) == IDYES;
}

void CApplyPatchDlg::OnOK() {
    // A selection made without the list's notification counts too, after those made with it.
    m_selectionOrder.Update(SelectedPatches());
    const std::vector<int> order = m_selectionOrder.Order();
    // No: back to the dialog, before anything is asked, fetched or written.
    if (order.size() > 1 && !ConfirmChain(order)) return;

    if (m_strOutputFolder.IsEmpty() &&
        !BrowseAndStore(kTitleOutputFolder, kSettingOutputPath, m_strOutputFolder)) {
        MessageBox(kTitleOutputFolder, kCaption, MB_OK);
        CDialog::OnOK();
        return;
    }

    CString strOutPath;
    if (order.size() == 1) {
        ApplyPatch(PatchPath(order.front()), &strOutPath);
    } else if (order.size() > 1) {
        std::vector<CString> paths;
        for (int nIndex : order) paths.push_back(PatchPath(nIndex));
        ApplyChain(paths, &strOutPath);
    }
    const bool bApplied = !order.empty();

    CDialog::OnOK();

    if (bApplied && m_btnLaunch.GetCheck() == BST_CHECKED && !strOutPath.IsEmpty()) {
        LaunchRomProc pfnLaunch = m_pHost ? m_pHost->launchRom : nullptr;
        if (pfnLaunch) pfnLaunch(strOutPath);
    }
}

CString CApplyPatchDlg::OutputPath() const {
    return OutputFileName::Build(m_strOutputFolder, m_pRomInfo ? m_pRomInfo->romName : "", RomNumber());
}

void CApplyPatchDlg::ApplyPatch(CString patchPath, CString* pOutPath) { ApplyChain({patchPath}, pOutPath); }

void CApplyPatchDlg::ApplyChain(const std::vector<CString>& patchPaths, CString* pOutPath) {
    const CString strOut = OutputPath();
    std::vector<std::string> paths;
    for (const CString& path : patchPaths) paths.emplace_back(path.c_str(), static_cast<size_t>(path.GetLength()));
    const ApplyOutcome outcome = ApplyJob::RunChain(m_pHost, m_pRomInfo, &setSize, paths, strOut);
    if (outcome.status == ApplyStatus::Written) {
        if (pOutPath) *pOutPath = outcome.outPath.c_str();
        return;
    }
    const CString strText = ApplyMessages::ForChain(outcome, patchPaths, strOut);
    if (!strText.IsEmpty()) MessageBox(strText, kCaption, MB_OK);
}
