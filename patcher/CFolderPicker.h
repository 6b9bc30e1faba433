#pragma once
// The shell's browse-for-folder dialog. A picker lives for one Browse; the folder last
// selected in any browse dialog of the module stays in lastBrowsedPath.

#include <windows.h>
#include <shlobj.h>

#include "framework/CString.h"

// File-system path of the folder last selected in a browse dialog; empty at load.
extern char lastBrowsedPath[260];

class CFolderPicker {
public:
    CFolderPicker() = default;
    virtual ~CFolderPicker();

    // 0 when the user confirmed a folder (GetPath then returns it), 1 when none was chosen.
    int Browse(HWND hOwner, CString strRoot, CString strTitle);
    // The folder last selected: no trailing backslash except for a drive's root (C:\).
    CString GetPath() const;

    static int CALLBACK BrowseCallback(HWND hDialog, UINT uMsg, LPARAM lParam,
                                       LPARAM lpData) noexcept;
    // An item list relative to the desktop, freed with the shell's allocator; NULL when the
    // path cannot be parsed.
    static LPITEMIDLIST PathToItemList(const CString& strPath);
};
