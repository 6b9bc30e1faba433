#include "fileaccess/CDirScanner.h"

#include <exception>
#include <utility>

#include "fileaccess/DirPaths.h"
#include "framework/UniqueHandle.h"

namespace {
bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}
}  // namespace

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
    try {
        WIN32_FIND_DATAA fd;
        ScopedFindHandle find(::FindFirstFileA(DirPaths::ChildrenSearch(strFolder), &fd));
        if (!find) return TRUE;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsDotEntry(fd.cFileName))
                continue;
            CString strSub = DirPaths::SubFolder(strFolder, fd.cFileName);
            // A junction or symbolic link may lead back to one of its own ancestors: it is
            // listed like any folder but never entered, so no tree can recurse forever.
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                AddSubFolders(arrFolders, strSub);
            arrFolders.push_back(strSub);
        } while (::FindNextFileA(find.Get(), &fd));
    } catch (const std::exception&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDirScanner::ScanFolder(CString strFolder, CString strPattern, BOOL bIncludeFiles,
                             BOOL bIncludeFolders) {
    try {
        const CString strPrefix = DirPaths::EntryPrefix(strFolder);
        WIN32_FIND_DATAA fd;
        ScopedFindHandle find(::FindFirstFileA(strPrefix + strPattern, &fd));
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
        } while (::FindNextFileA(find.Get(), &fd));
    } catch (const std::exception&) {
        return FALSE;
    }
    return TRUE;
}

void CDirScanner::StripTrailingSlash(CString& strPath) { DirPaths::StripTrailingSlash(strPath); }
