#pragma once
// The patched ROM's file name "patched_<name>.gba" from the host's ROM name.

#include "framework/CString.h"

class OutputFileName {
public:
    // Characters that would leave the output folder or open a stream (\ / : * ? " < > |
    // and control characters) become '_'; everything else, double-byte characters whole,
    // is kept.
    static CString SafeRomName(const char* pszRomName);
    // "<folder>\patched_<safe name>.gba", or "<folder>\patched_<safe name> [<number>].gba"
    // when the name holds a '?': the host hands over '?' for every character the code page
    // lacks, so two such names may differ in nothing else.
    static CString Build(const CString& strFolder, const char* pszRomName, int nRomNumber);
};
