#pragma once
// The patched ROM's file name "patched_<name>.gba" from the host's ROM name.

#include "framework/CString.h"

class OutputFileName {
public:
    // Characters that would leave the output folder or open a stream (\ / : * ? " < > |
    // and control characters) become '_'; everything else, double-byte characters whole,
    // is kept.
    static CString SafeRomName(const char* pszRomName);
    // "<folder>\patched_<safe name>.gba"
    static CString Build(const CString& strFolder, const char* pszRomName);
};
