#include "patcher/CApplyPatchDlg.h"

#include <cstdio>

#include "patcher/HostSetSize.h"
#include "patcher/ips/IpsApplier.h"
#include "patcher/ips/OutputFileName.h"
#include "patcher/ips/StdioIpsSource.h"
#include "patcher/ips/StdoutIpsLog.h"

namespace {
const char kCaption[] = "VORTANE";
const char kParseError[] = "Erreur sur le parse du fichier %s. Fichier incorrect?";
const char kWriteError[] = "Impossible d'\xE9""crire le fichier de sortie %s.";
const char kNoMemory[] = "M\xE9moire insuffisante pour appliquer le fichier IPS %s.";

// Writes the whole image; a partial file is removed so nothing half-written is launched.
bool WriteImage(const CString& strPath, const RomImage& image) {
    FILE* f = std::fopen(strPath, "wb");
    if (!f) return false;
    bool ok = std::fwrite(image.Data(), 1, image.Size(), f) == image.Size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) std::remove(strPath);
    return ok;
}
}  // namespace

BEGIN_MESSAGE_MAP(CApplyPatchDlg, CDialog)
END_MESSAGE_MAP()

CApplyPatchDlg::CApplyPatchDlg(const HostRomInfo* pRomInfo, HostCallbacks* pHost, CWnd* pParent)
    : CDialog(IDD, pParent), m_pRomInfo(pRomInfo), m_pHost(pHost) {}

CApplyPatchDlg::~CApplyPatchDlg() = default;

void CApplyPatchDlg::Report(const char* pszFormat, const char* pszPath) {
    CString strText;
    strText.Format(pszFormat, pszPath);
    MessageBox(strText, kCaption, MB_OK);
}

void CApplyPatchDlg::ApplyPatch(CString patchPath, CString* pOutPath) {
    RomImage image;
    if (!image.AllocateInitial()) {
        Report(kNoMemory, patchPath.c_str());
        return;
    }

    DWORD dwSize = 0;
    void* pBlock = image.Detach();
    FetchRomImageProc pfnFetch = m_pHost ? m_pHost->fetchRomImage : nullptr;
    if (pfnFetch && m_pRomInfo)
        pfnFetch(&pBlock, &dwSize, m_pRomInfo->romHandle, 0xFFFFFFFF, &setSize);
    image.Adopt(pBlock, dwSize);

    StdioIpsSource source(patchPath);
    if (!source.IsOpen()) {
        StdoutIpsLog::PatchNotFound(stdout, patchPath);
        std::fflush(stdout);
        return;
    }

    StdoutIpsLog log(stdout);
    IpsResult result = IpsApplier::Apply(source, image, &log);
    source.Close();
    log.Flush();

    switch (result) {
    case IpsResult::ParseError:
        image.Free();
        Report(kParseError, patchPath.c_str());
        return;
    case IpsResult::OutOfMemory:
        image.Free();
        Report(kNoMemory, patchPath.c_str());
        return;
    case IpsResult::Applied:
        break;
    }

    CString strOut = OutputFileName::Build(m_strOutputFolder, m_pRomInfo ? m_pRomInfo->romName : "");
    bool written = WriteImage(strOut, image);
    image.Free();
    if (!written) {
        Report(kWriteError, strOut.c_str());
        return;
    }
    if (pOutPath) *pOutPath = strOut;
}
