#include "patcher/CFolderPicker.h"

#include <cstring>
#include <memory>

#include "framework/UniqueHandle.h"

char lastBrowsedPath[260] = "";

CFolderPicker::~CFolderPicker() = default;

int CFolderPicker::Browse(HWND hOwner, CString strRoot, CString strTitle) {
    ScopedComRef<IMalloc> shellMalloc;
    if (FAILED(::SHGetMalloc(shellMalloc.Put())) || !shellMalloc) return 1;

    IMalloc* pMalloc = shellMalloc.Get();
    auto freeItemList = [pMalloc](ITEMIDLIST* pidl) { pMalloc->Free(pidl); };
    using ItemList = std::unique_ptr<ITEMIDLIST, decltype(freeItemList)>;

    ItemList rootList(PathToItemList(strRoot), freeItemList);
    BROWSEINFOA bi = {};
    bi.hwndOwner = hOwner;
    bi.pidlRoot = rootList.get();
    bi.lpszTitle = strTitle;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    bi.lpfn = &CFolderPicker::BrowseCallback;
    bi.lParam = 0;
    ItemList chosen(::SHBrowseForFolderA(&bi), freeItemList);
    return chosen ? 0 : 1;
}

CString CFolderPicker::GetPath() const {
    const size_t nLength = strnlen(lastBrowsedPath, sizeof lastBrowsedPath);
    return CString(lastBrowsedPath, static_cast<int>(nLength));
}

int CALLBACK CFolderPicker::BrowseCallback(HWND hDialog, UINT uMsg, LPARAM lParam,
                                           LPARAM) noexcept {
    if (uMsg != BFFM_SELCHANGED || !lParam) return 0;
    // Converted aside first: an item outside the file system (the computer itself) must
    // leave the previous folder's path in place, and a failed conversion may clear its buffer.
    char szPath[sizeof lastBrowsedPath];
    if (!::SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), szPath)) return 0;
    szPath[sizeof szPath - 1] = '\0';
    std::memcpy(lastBrowsedPath, szPath, sizeof lastBrowsedPath);
    ::SendMessageA(hDialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(lastBrowsedPath));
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
