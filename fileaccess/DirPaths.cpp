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

std::wstring DirPaths::LongPathForm(const std::wstring& strFull) {
    const bool bTwoSeparators = strFull.size() >= 2 && strFull[0] == L'\\' && strFull[1] == L'\\';
    if (!bTwoSeparators) return L"\\\\?\\" + strFull;
    const bool bPrefixed = strFull.size() >= 4 && (strFull[2] == L'?' || strFull[2] == L'.') &&
                           strFull[3] == L'\\';
    if (bPrefixed) return strFull;
    return L"\\\\?\\UNC\\" + strFull.substr(2);
}
