#include "patcher/CFolderPicker.h"

#include <cstring>
#include <memory>

#include "framework/UniqueHandle.h"

CFolderPicker::~CFolderPicker() = default;

int CFolderPicker::Browse(HWND hOwner, CString strRoot, CString strTitle, CString strStart) {
    m_szPath[0] = '\0';
    ScopedComRef<IMalloc> shellMalloc;
    if (FAILED(::SHGetMalloc(shellMalloc.Put())) || !shellMalloc) return 1;

    IMalloc* pMalloc = shellMalloc.Get();
    auto freeItemList = [pMalloc](ITEMIDLIST* pidl) { pMalloc->Free(pidl); };
    using ItemList = std::unique_ptr<ITEMIDLIST, decltype(freeItemList)>;

    ItemList rootList(PathToItemList(strRoot), freeItemList);
    ItemList startList(strStart.IsEmpty() ? nullptr : PathToItemList(strStart), freeItemList);
    m_pStart = startList.get();
    m_bFolderSelected = false;
    BROWSEINFOA bi = {};
    bi.hwndOwner = hOwner;
    bi.pidlRoot = rootList.get();
    bi.lpszTitle = strTitle;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    bi.lpfn = &CFolderPicker::BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(this);
    ItemList chosen(::SHBrowseForFolderA(&bi), freeItemList);
    m_pStart = nullptr;
    // OK with nothing selected returns the desktop (under Wine): no folder the user chose.
    // Nor is an item without a path, whatever state the OK button was in.
    char szPath[MAX_PATH];
    if (!chosen || !m_bFolderSelected || !::SHGetPathFromIDListA(chosen.get(), szPath)) return 1;
    szPath[sizeof szPath - 1] = '\0';
    std::memcpy(m_szPath, szPath, sizeof m_szPath);
    return 0;
}

CString CFolderPicker::GetPath() const {
    const size_t nLength = strnlen(m_szPath, sizeof m_szPath);
    return CString(m_szPath, static_cast<int>(nLength));
}

int CALLBACK CFolderPicker::BrowseCallback(HWND hDialog, UINT uMsg, LPARAM lParam,
                                           LPARAM lpData) noexcept {
    auto* pPicker = reinterpret_cast<CFolderPicker*>(lpData);
    if (uMsg == BFFM_INITIALIZED) {
        if (pPicker && pPicker->m_pStart)
            ::SendMessageA(hDialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(pPicker->m_pStart));
        return 0;
    }
    if (uMsg != BFFM_SELCHANGED || !lParam) return 0;
    // An item outside the file system (the computer itself) leaves the previous folder's path
    // on the status line.
    char szPath[MAX_PATH];
    const bool bFolder = ::SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), szPath) != FALSE;
    if (pPicker) pPicker->m_bFolderSelected = bFolder;
    if (!bFolder) return 0;
    szPath[sizeof szPath - 1] = '\0';
    ::SendMessageA(hDialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(szPath));
    return 0;
}

LPITEMIDLIST CFolderPicker::PathToItemList(const CString& strPath) {
    ScopedComRef<IShellFolder> desktop;
    if (FAILED(::SHGetDesktopFolder(desktop.Put())) || !desktop) return nullptr;
    WCHAR wszPath[MAX_PATH];
    if (!::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, strPath, -1, wszPath, MAX_PATH))
        return nullptr;
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(desktop.Get()->ParseDisplayName(nullptr, nullptr, wszPath, nullptr, &pidl, nullptr)))
        return nullptr;
    return pidl;
}
