#pragma once
// Files whose long names the ANSI code page cannot hold, reached through their 8.3 names.

#include "framework/CString.h"

class ShortPaths {
public:
    // The file beside the one at strOpenPath whose long name is that file's long name with
    // its last three characters replaced by pszEnding ("txt": the readme of a patch), as a
    // path that ANSI calls open: its 8.3 form. Empty when there is no such file or no such
    // path.
    static CString SiblingOf(const CString& strOpenPath, const wchar_t* pszEnding);
};
