#pragma once
// Lists folders, then the entries of those folders whose names match a wildcard pattern.
// One object serves one ScanFolders / ScanFiles sequence: the lists only ever grow.

#include <windows.h>

#include <vector>

#include "fileaccess/CDirEntry.h"
#include "framework/CString.h"

class CDirScanner {
public:
    CDirScanner();
    virtual ~CDirScanner();

    // Appends the folders below root (when bRecursive), children before their parent,
    // then root itself without its trailing separators.
    BOOL ScanFolders(LPCTSTR pszRoot, BOOL bRecursive);
    // Appends, folder by folder, the entries matching pszPattern. FALSE when memory ran
    // out in a folder; the folders after it are not scanned.
    BOOL ScanFiles(LPCTSTR pszPattern, BOOL bIncludeFiles, BOOL bIncludeFolders);

    // Removes trailing separators (and the blanks after them) as the folder lists do: the root
    // of a drive, C:\, becomes C:.
    static void StripTrailingSlash(CString& strPath);

    CString m_strRoot;
    std::vector<CString> m_arrFolders;
    std::vector<CDirEntry> m_arrEntries;

protected:
    BOOL AddSubFolders(std::vector<CString>& arrFolders, CString strFolder);
    BOOL ScanFolder(CString strFolder, CString strPattern, BOOL bIncludeFiles,
                    BOOL bIncludeFolders);

private:
    // The folders of one recursive collection that a link must not lead into again.
    class FolderWalk;
    BOOL AddSubFolders(std::vector<CString>& arrFolders, const CString& strFolder, FolderWalk& walk);
};
