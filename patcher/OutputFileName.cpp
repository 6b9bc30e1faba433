#include "patcher/OutputFileName.h"

#include <cstring>

namespace {
bool IsForbidden(unsigned char c) {
    return c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

bool HoldsQuestionMark(const CString& name) {
    for (int i = 0; i < name.GetLength();) {
        const int n = name.CharLengthAt(i);
        if (n == 1 && name[i] == '?') return true;
        i += n;
    }
    return false;
}
}  // namespace

CString OutputFileName::SafeRomName(const char* pszRomName) {
    CString name(pszRomName ? pszRomName : "");
    for (int i = 0; i < name.GetLength();) {
        int n = name.CharLengthAt(i);
        if (n == 1 && IsForbidden(static_cast<unsigned char>(name[i]))) name.SetAt(i, '_');
        i += n;
    }
    return name;
}

CString OutputFileName::Build(const CString& strFolder, const char* pszRomName, int nRomNumber) {
    CString path;
    if (HoldsQuestionMark(CString(pszRomName ? pszRomName : ""))) {
        path.Format("%s\\patched_%s [%d].gba", strFolder.c_str(), SafeRomName(pszRomName).c_str(), nRomNumber);
    } else {
        path.Format("%s\\patched_%s.gba", strFolder.c_str(), SafeRomName(pszRomName).c_str());
    }
    return path;
}
