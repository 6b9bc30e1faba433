#include "viewer/UiText.h"

#include <cstddef>

namespace {

struct Entry {
    UiTextId id;
    const wchar_t* english;
    const wchar_t* french;
};

// French typography: a no-break space before ':' and '%', and inside the guillemets.
constexpr Entry kTable[] = {
    {UiTextId::FindCaption, L"Find", L"Rechercher"},
    {UiTextId::FindWhat, L"Find what:", L"Rechercher\u00A0:"},
    {UiTextId::FindMatchCase, L"Match case", L"Respecter la casse"},
    {UiTextId::FindHexBytes, L"Hex bytes", L"Octets hexa"},
    {UiTextId::FindDirection, L"Direction", L"Direction"},
    {UiTextId::FindUp, L"Up", L"Haut"},
    {UiTextId::FindDown, L"Down", L"Bas"},
    {UiTextId::FindNext, L"Find Next", L"Suivant"},
    {UiTextId::ButtonOk, L"OK", L"OK"},
    {UiTextId::ButtonCancel, L"Cancel", L"Annuler"},
    {UiTextId::GoToCaption, L"Go To", L"Atteindre"},
    {UiTextId::GoToLabelBinary, L"Offset (4096 or 0x1000) or percentage (50%):",
     L"Position (4096 ou 0x1000) ou pourcentage (50%)\u00A0:"},
    {UiTextId::GoToLabelText, L"Offset (4096 or 0x1000), percentage (50%) or line (L120):",
     L"Position (4096 ou 0x1000), pourcentage (50%) ou ligne (L120)\u00A0:"},
    {UiTextId::GoToNoPlace, L"\"%1\" is not a place in this file.",
     L"«\u00A0%1\u00A0» ne désigne aucun endroit de ce fichier."},
    {UiTextId::ProgressLine, L"%1: %2%%", L"%1\u00A0: %2\u00A0%%"},
    {UiTextId::ProgressSearching, L"Searching", L"Recherche"},
    {UiTextId::ProgressCountingLines, L"Counting lines", L"Comptage des lignes"},
    {UiTextId::FindNotFound, L"Cannot find \"%1\".", L"Impossible de trouver «\u00A0%1\u00A0»."},
    {UiTextId::FindNoSuchLine, L"The file has no line %1.", L"Le fichier n'a pas de ligne %1."},
    {UiTextId::FindBadHex, L"\"%1\" is not a row of hex bytes such as DE AD BE EF.",
     L"«\u00A0%1\u00A0» n'est pas une suite d'octets hexadécimaux comme DE AD BE EF."},
    {UiTextId::FindReadStopped, L"The file could not be read to its end: the search stopped.",
     L"Le fichier n'a pas pu être lu jusqu'au bout\u00A0: la recherche s'est arrêtée."},
    {UiTextId::SaveOverShownFile, L"The selection cannot be saved over the file that is shown.",
     L"La sélection ne peut pas être enregistrée sur le fichier affiché."},
    {UiTextId::MenuFile, L"&File", L"&Fichier"},
    {UiTextId::MenuOpen, L"&Open...\tCtrl+O", L"&Ouvrir...\tCtrl+O"},
    {UiTextId::MenuReload, L"&Reload\tF5", L"&Recharger\tF5"},
    {UiTextId::MenuExit, L"E&xit", L"&Quitter"},
    {UiTextId::MenuSearch, L"&Search", L"&Recherche"},
    {UiTextId::MenuFind, L"&Find...\tCtrl+F", L"&Rechercher...\tCtrl+F"},
    {UiTextId::MenuFindNext, L"Find &Next\tF3", L"Rechercher le &suivant\tF3"},
    {UiTextId::MenuFindPrevious, L"Find &Previous\tShift+F3", L"Rechercher le &précédent\tMaj+F3"},
    {UiTextId::MenuGoTo, L"&Go To...\tCtrl+G", L"&Atteindre...\tCtrl+G"},
    {UiTextId::MenuView, L"&View", L"&Affichage"},
    {UiTextId::TitleNotShown, L"(cannot be shown)", L"(ne peut pas être affiché)"},
    {UiTextId::OpenFilterAllFiles, L"All files (*.*)", L"Tous les fichiers (*.*)"},
    {UiTextId::ContextCopy, L"Copy", L"Copier"},
    {UiTextId::ContextSelectAll, L"Select all", L"Tout sélectionner"},
    {UiTextId::ContextFind, L"Find...", L"Rechercher..."},
    {UiTextId::ContextFindNext, L"Find next", L"Rechercher le suivant"},
    {UiTextId::ContextGoTo, L"Go to...", L"Atteindre..."},
    {UiTextId::ContextWordWrap, L"Word wrap", L"Retour automatique à la ligne"},
    {UiTextId::ContextEncoding, L"Encoding", L"Codage"},
    {UiTextId::ContextAutomatic, L"Automatic", L"Automatique"},
    {UiTextId::ContextAnsi, L"ANSI", L"ANSI"},
    {UiTextId::ContextDos437, L"DOS (437)", L"DOS (437)"},
    {UiTextId::ContextShiftJis, L"Japanese (Shift-JIS, 932)", L"Japonais (Shift-JIS, 932)"},
    {UiTextId::ContextUtf8, L"UTF-8", L"UTF-8"},
    {UiTextId::ContextUtf16Le, L"UTF-16 LE", L"UTF-16 LE"},
};

constexpr bool InIdOrder() {
    for (size_t i = 0; i < sizeof kTable / sizeof kTable[0]; ++i)
        if (static_cast<size_t>(kTable[i].id) != i) return false;
    return true;
}
static_assert(sizeof kTable / sizeof kTable[0] == static_cast<size_t>(UiTextId::Count), "one entry per id");
static_assert(InIdOrder(), "entries in the order of their ids");

}  // namespace

const wchar_t* UiTextIn(UiLanguage language, UiTextId id) noexcept {
    const auto n = static_cast<size_t>(id);
    if (n >= sizeof kTable / sizeof kTable[0]) return L"";
    return language == UiLanguage::French ? kTable[n].french : kTable[n].english;
}

UiLanguage UiLanguageFor(unsigned short langId) noexcept {
    constexpr unsigned short kPrimaryMask = 0x03FF, kFrench = 0x0C;  // PRIMARYLANGID, LANG_FRENCH
    return (langId & kPrimaryMask) == kFrench ? UiLanguage::French : UiLanguage::English;
}

std::wstring UiFormat(const wchar_t* pszPattern, std::initializer_list<std::wstring> args) {
    std::wstring out;
    if (!pszPattern) return out;
    for (const wchar_t* p = pszPattern; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        const wchar_t c = p[1];
        if (c == L'%') {
            out += L'%';
            ++p;
        } else if (c >= L'1' && c <= L'9') {
            const auto n = static_cast<size_t>(c - L'1');
            if (n < args.size()) out += args.begin()[n];
            ++p;
        } else {
            out += L'%';
        }
    }
    return out;
}
