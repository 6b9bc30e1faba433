#include "fileaccess/DirPaths.h"

void DirPaths::StripTrailingSlash(CString& strPath) {
    for (;;) {
        CString strTrimmed = strPath;
        strTrimmed.TrimRight();
        int nSep = strTrimmed.ReverseFind('\\');
        if (nSep < 0) nSep = strTrimmed.ReverseFind('/');
        if (nSep < 0 || nSep != strTrimmed.GetLength() - 1) return;
        strPath = strTrimmed.Left(nSep);
    }
}

CString DirPaths::ChildrenSearch(const CString& strFolder) { return strFolder + "\\*.*"; }

CString DirPaths::SubFolder(const CString& strFolder, const char* pszName) {
    return strFolder + "\\" + pszName;
}

CString DirPaths::EntryPrefix(const CString& strFolder) {
    CString strPrefix = strFolder;
    StripTrailingSlash(strPrefix);
    strPrefix += '\\';
    return strPrefix;
}
