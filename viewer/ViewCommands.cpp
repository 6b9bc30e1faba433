#include "viewer/ViewCommands.h"

#include <string>

#include "framework/UniqueHandle.h"
#include "viewer/UiLanguage.h"
#include "viewer/modes/TypeDetection.h"

namespace {

struct Entry {
    UINT nId;
    UiTextId text;
    const wchar_t* pszKey;  // after a tab, as menus show keys; NULL for none
};

const Entry kEntries[] = {
    {ID_VIEW_COPY, UiTextId::ContextCopy, L"Ctrl+C"},
    {ID_VIEW_SELECT_ALL, UiTextId::ContextSelectAll, L"Ctrl+A"},
    {0, UiTextId::Count, nullptr},
    {ID_VIEW_FIND, UiTextId::ContextFind, L"Ctrl+F"},
    {ID_VIEW_FIND_NEXT, UiTextId::ContextFindNext, L"F3"},
    {ID_VIEW_GO_TO, UiTextId::ContextGoTo, L"Ctrl+G"},
    {0, UiTextId::Count, nullptr},
    {ID_VIEW_WORD_WRAP, UiTextId::ContextWordWrap, nullptr},
};

struct Encoding {
    UINT nId;
    UiTextId text;
    short nType;
};

const Encoding kEncodings[] = {
    {ID_VIEW_ENCODING_AUTOMATIC, UiTextId::ContextAutomatic, 0},
    {ID_VIEW_ENCODING_ANSI, UiTextId::ContextAnsi, DISPLAY_ASCII},
    {ID_VIEW_ENCODING_DOS437, UiTextId::ContextDos437, DISPLAY_OEM437},
    {ID_VIEW_ENCODING_SHIFT_JIS, UiTextId::ContextShiftJis, DISPLAY_SHIFTJIS},
    {ID_VIEW_ENCODING_UTF8, UiTextId::ContextUtf8, DISPLAY_UTF8},
    {ID_VIEW_ENCODING_UTF16LE, UiTextId::ContextUtf16Le, DISPLAY_UNICODE},
};

std::wstring Label(UiTextId text, const wchar_t* pszKey) {
    std::wstring s = UiText(text);
    if (pszKey) s.append(L"\t").append(pszKey);
    return s;
}

UINT Flags(UINT nId, const ViewMenuState& state) {
    UINT nFlags = MF_STRING | (ViewCommands::IsEnabled(nId, state) ? MF_ENABLED : MF_GRAYED);
    if (nId == ID_VIEW_WORD_WRAP && state.bWrap) nFlags |= MF_CHECKED;
    return nFlags;
}

}  // namespace

short ViewCommands::EncodingOf(UINT nId) noexcept {
    for (const Encoding& e : kEncodings)
        if (e.nId == nId) return e.nType;
    return -1;
}

bool ViewCommands::IsEnabled(UINT nId, const ViewMenuState& state) noexcept {
    if (nId == ID_VIEW_COPY) return state.bFile && state.bSelection;
    if (nId == ID_VIEW_WORD_WRAP) return state.bText;
    return state.bFile;
}

BOOL ViewCommands::Append(HMENU hMenu, const ViewMenuState& state) {
    if (!hMenu) return FALSE;
    for (const Entry& e : kEntries) {
        const BOOL bOk = e.nId == 0 ? ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr)
                                    : ::AppendMenuW(hMenu, Flags(e.nId, state), e.nId, Label(e.text, e.pszKey).c_str());
        if (!bOk) return FALSE;
    }
    ScopedMenu sub(::CreatePopupMenu());
    if (!sub) return FALSE;
    for (const Encoding& e : kEncodings) {
        const UINT nFlags = MF_STRING | (IsEnabled(e.nId, state) ? MF_ENABLED : MF_GRAYED);
        std::wstring strLabel = UiText(e.text);
        // Which code page ANSI is depends on the system: the entry says it.
        if (e.nType == DISPLAY_ASCII) strLabel += L" (" + std::to_wstring(::GetACP()) + L")";
        if (!::AppendMenuW(sub.Get(), nFlags, e.nId, strLabel.c_str())) return FALSE;
    }
    // The radio marks of the encodings: one of them is in force.
    for (const Encoding& e : kEncodings)
        if (e.nType == state.nEncoding)
            ::CheckMenuRadioItem(sub.Get(), kEncodings[0].nId, kEncodings[5].nId, e.nId, MF_BYCOMMAND);
    if (!::AppendMenuW(hMenu, MF_POPUP | MF_STRING | (state.bFile ? MF_ENABLED : MF_GRAYED),
                       reinterpret_cast<UINT_PTR>(sub.Get()), UiText(UiTextId::ContextEncoding)))
        return FALSE;
    sub.Release();  // the menu owns its submenu now
    return TRUE;
}
