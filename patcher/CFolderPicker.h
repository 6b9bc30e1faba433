#pragma once
// The shell's browse-for-folder dialog. A picker lives for one Browse, and its answer is what
// was confirmed in that dialog alone.

#include <windows.h>
#include <shlobj.h>

#include "framework/CString.h"

class CFolderPicker {
public:
    CFolderPicker() = default;
    virtual ~CFolderPicker();

    // Opens on strStart (selected and shown) when it names a folder, on the tree's root
    // otherwise. 0 when the user confirmed a folder of the file system (GetPath then
    // returns it); 1 when none was chosen: cancelled, or confirmed while no item or an item
    // without a path (the computer itself) was selected.
    int Browse(HWND hOwner, CString strRoot, CString strTitle, CString strStart);
    // The folder confirmed in this picker: no trailing backslash except for a drive's root
    // (C:\); empty when none was.
    CString GetPath() const;

    static int CALLBACK BrowseCallback(HWND hDialog, UINT uMsg, LPARAM lParam,
                                       LPARAM lpData) noexcept;
    // An item list relative to the desktop, freed with the shell's allocator; NULL when the
    // path cannot be parsed.
    static LPITEMIDLIST PathToItemList(const CString& strPath);

private:
    char m_szPath[MAX_PATH] = "";
    // While Browse runs: the item to open on, null for the tree's root; whether the item
    // selected last has a path (false while none was selected).
    LPCITEMIDLIST m_pStart = nullptr;
    bool m_bFolderSelected = false;
};
