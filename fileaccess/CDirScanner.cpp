#include "fileaccess/CDirScanner.h"

#include <exception>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "fileaccess/DirPaths.h"
#include "framework/UniqueHandle.h"

namespace {

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The code page the ANSI file functions would use for names.
UINT FileApiCodePage() { return ::AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

// A path as the wide file functions take it: as given while it is within the system's
// length limit, else made full and given the long-path prefix, so that a deep folder can
// be searched as well as a shallow one.
std::wstring SystemPath(const CString& strPath) {
    std::wstring strWide;
    const int nLen = strPath.GetLength();
    if (nLen > 0) {
        const UINT cp = FileApiCodePage();
        const int nWide = ::MultiByteToWideChar(cp, 0, strPath, nLen, nullptr, 0);
        if (nWide <= 0) return strWide;
        strWide.resize(static_cast<size_t>(nWide));
        ::MultiByteToWideChar(cp, 0, strPath, nLen, &strWide[0], nWide);
    }
    const DWORD dwNeeded = ::GetFullPathNameW(strWide.c_str(), 0, nullptr, nullptr);
    if (dwNeeded <= MAX_PATH) return strWide;  // 0: the system says what is wrong with it
    std::wstring strFull(dwNeeded, L'\0');
    const DWORD dwGot = ::GetFullPathNameW(strWide.c_str(), dwNeeded, &strFull[0], nullptr);
    if (dwGot == 0 || dwGot >= dwNeeded) return strWide;
    strFull.resize(dwGot);
    return DirPaths::LongPathForm(strFull);
}

// The entry as FindFirstFileA reports it; false when its name does not fit an ANSI entry.
bool ToAnsiEntry(const WIN32_FIND_DATAW& w, WIN32_FIND_DATAA* pfd) {
    pfd->dwFileAttributes = w.dwFileAttributes;
    pfd->ftCreationTime = w.ftCreationTime;
    pfd->ftLastAccessTime = w.ftLastAccessTime;
    pfd->ftLastWriteTime = w.ftLastWriteTime;
    pfd->nFileSizeHigh = w.nFileSizeHigh;
    pfd->nFileSizeLow = w.nFileSizeLow;
    pfd->dwReserved0 = w.dwReserved0;
    pfd->dwReserved1 = w.dwReserved1;
    const UINT cp = FileApiCodePage();
    if (!::WideCharToMultiByte(cp, 0, w.cFileName, -1, pfd->cFileName, sizeof pfd->cFileName,
                               nullptr, nullptr))
        return false;
    if (!::WideCharToMultiByte(cp, 0, w.cAlternateFileName, -1, pfd->cAlternateFileName,
                               sizeof pfd->cAlternateFileName, nullptr, nullptr))
        pfd->cAlternateFileName[0] = '\0';
    return true;
}

// FindNextFileA through the wide search, which reaches paths past the length limit.
bool FindNext(HANDLE hFind, WIN32_FIND_DATAA* pfd) {
    WIN32_FIND_DATAW w;
    while (::FindNextFileW(hFind, &w))
        if (ToAnsiEntry(w, pfd)) return true;
    return false;
}

ScopedFindHandle FindFirst(const CString& strSearch, WIN32_FIND_DATAA* pfd) {
    WIN32_FIND_DATAW w;
    ScopedFindHandle find(::FindFirstFileW(SystemPath(strSearch).c_str(), &w));
    if (find && !ToAnsiEntry(w, pfd) && !FindNext(find.Get(), pfd)) find.Reset();
    return find;
}

// What tells a folder from every other, however it is reached.
struct FolderId {
    DWORD dwVolume;
    DWORD dwIndexHigh;
    DWORD dwIndexLow;
    bool operator<(const FolderId& o) const {
        return std::tie(dwVolume, dwIndexHigh, dwIndexLow) <
               std::tie(o.dwVolume, o.dwIndexHigh, o.dwIndexLow);
    }
};

bool IdentityOf(const CString& strFolder, FolderId* pId) {
    // The folder's own prefix and ".": a drive root held as C: names the root, not the
    // drive's current folder.
    ScopedHandle folder(::CreateFileW(SystemPath(DirPaths::EntryPrefix(strFolder) + ".").c_str(),
                                      FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder || !::GetFileInformationByHandle(folder.Get(), &info)) return false;
    *pId = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

}  // namespace

// The folders on the way down to the one being collected, and every folder a link led into.
// A link is entered only when it leads to none of them, so a link back to an ancestor, or a
// second link to a library already walked, is listed but not entered and every walk ends.
// Identities are asked for only when a link is met: a tree without links costs nothing more.
class CDirScanner::FolderWalk {
public:
    void Enter(const CString& strFolder) { m_arrAncestors.push_back({strFolder, false}); }
    void Leave() { m_arrAncestors.pop_back(); }

    // Whether the link leads to a folder not walked yet; from now on that folder counts as walked.
    bool FirstVisit(const CString& strLink) {
        FolderId id;
        if (!IdentityOf(strLink, &id)) return false;
        for (Ancestor& a : m_arrAncestors) {
            if (a.bAsked) continue;
            a.bAsked = true;
            FolderId idAncestor;
            if (IdentityOf(a.strPath, &idAncestor)) m_setWalked.insert(idAncestor);
        }
        return m_setWalked.insert(id).second;
    }

private:
    struct Ancestor {
        CString strPath;
        bool bAsked;
    };
    std::vector<Ancestor> m_arrAncestors;
    std::set<FolderId> m_setWalked;
};

CDirScanner::CDirScanner() = default;

// Members go in reverse order: the entries, the folder list, then the root.
CDirScanner::~CDirScanner() = default;

BOOL CDirScanner::ScanFolders(LPCTSTR pszRoot, BOOL bRecursive) {
    try {
        m_strRoot = pszRoot;
        StripTrailingSlash(m_strRoot);
        if (bRecursive) AddSubFolders(m_arrFolders, m_strRoot);
        m_arrFolders.push_back(m_strRoot);
    } catch (const std::exception&) {
        return FALSE;  // not even the root could be stored
    }
    return TRUE;
}

BOOL CDirScanner::ScanFiles(LPCTSTR pszPattern, BOOL bIncludeFiles, BOOL bIncludeFolders) {
    CString strPattern;
    try {
        strPattern = pszPattern;
    } catch (const std::exception&) {
        return FALSE;
    }
    for (const CString& strFolder : m_arrFolders) {
        if (strFolder.IsEmpty()) continue;
        if (!ScanFolder(strFolder, strPattern, bIncludeFiles, bIncludeFolders)) return FALSE;
    }
    return TRUE;
}

BOOL CDirScanner::AddSubFolders(std::vector<CString>& arrFolders, CString strFolder) {
    FolderWalk walk;
    return AddSubFolders(arrFolders, strFolder, walk);
}

BOOL CDirScanner::AddSubFolders(std::vector<CString>& arrFolders, const CString& strFolder,
                                FolderWalk& walk) {
    try {
        walk.Enter(strFolder);
    } catch (const std::exception&) {
        return FALSE;
    }
    BOOL bOk = TRUE;
    try {
        WIN32_FIND_DATAA fd;
        ScopedFindHandle find = FindFirst(DirPaths::ChildrenSearch(strFolder), &fd);
        if (find) {
            do {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsDotEntry(fd.cFileName))
                    continue;
                CString strSub = DirPaths::SubFolder(strFolder, fd.cFileName);
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || walk.FirstVisit(strSub))
                    AddSubFolders(arrFolders, strSub, walk);
                arrFolders.push_back(strSub);
            } while (FindNext(find.Get(), &fd));
        }
    } catch (const std::exception&) {
        bOk = FALSE;
    }
    walk.Leave();
    return bOk;
}

BOOL CDirScanner::ScanFolder(CString strFolder, CString strPattern, BOOL bIncludeFiles,
                             BOOL bIncludeFolders) {
    try {
        const CString strPrefix = DirPaths::EntryPrefix(strFolder);
        WIN32_FIND_DATAA fd;
        ScopedFindHandle find = FindFirst(strPrefix + strPattern, &fd);
        if (!find) return TRUE;
        do {
            const bool bFolder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (IsDotEntry(fd.cFileName)) continue;
            if (bFolder ? !bIncludeFolders : !bIncludeFiles) continue;
            CDirEntry entry;
            entry.m_strPath = strPrefix + fd.cFileName;
            if (fd.cAlternateFileName[0] != '\0') entry.m_strShortPath = strPrefix + fd.cAlternateFileName;
            entry.m_bFolder = bFolder ? 1 : 0;
            entry.m_dwAttributes = fd.dwFileAttributes;
            entry.m_ftCreation = fd.ftCreationTime;
            entry.m_ftLastWrite = fd.ftLastWriteTime;
            entry.m_nSize = static_cast<LONGLONG>(
                (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow);
            m_arrEntries.push_back(std::move(entry));
        } while (FindNext(find.Get(), &fd));
    } catch (const std::exception&) {
        return FALSE;
    }
    return TRUE;
}

void CDirScanner::StripTrailingSlash(CString& strPath) { DirPaths::StripTrailingSlash(strPath); }
