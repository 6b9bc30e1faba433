// The viewer's table of texts: which language a user's UI language gets, how blanks are
// filled, and that every entry is there in both languages with the same blanks, in French
// that a Windows-1252 window shows whole.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "viewer/UiText.h"

namespace {

TEST(UiTextTest, FrenchForEveryFrenchUiLanguageEnglishForTheOthers) {
    const struct {
        unsigned short langId;
        UiLanguage want;
    } cases[] = {
        {0x040C, UiLanguage::French},  {0x080C, UiLanguage::French},  {0x0C0C, UiLanguage::French},
        {0x100C, UiLanguage::French},  {0x000C, UiLanguage::French},  {0x0409, UiLanguage::English},
        {0x0809, UiLanguage::English}, {0x0407, UiLanguage::English}, {0x0411, UiLanguage::English},
        {0x0419, UiLanguage::English}, {0x0000, UiLanguage::English}, {0x0C0B, UiLanguage::English},
    };
    for (const auto& c : cases) EXPECT_EQ(UiLanguageFor(c.langId), c.want) << std::hex << c.langId;
}

TEST(UiTextTest, FormatFillsTheBlanksOnceAndKeepsTheArgumentsAsTheyAre) {
    const struct {
        const wchar_t* pattern;
        std::initializer_list<std::wstring> args;
        const wchar_t* want;
    } cases[] = {
        {L"Cannot find \"%1\".", {L"\u0423\u0440\u043E\u043A"}, L"Cannot find \"\u0423\u0440\u043E\u043A\"."},
        {L"%1: %2%%", {L"Searching", L"42"}, L"Searching: 42%"},
        {L"%2 then %1", {L"a", L"b"}, L"b then a"},
        {L"<%1>", {L"%2 %% %1"}, L"<%2 %% %1>"},
        {L"%1-%2", {L"a"}, L"a-"},
        {L"100%", {}, L"100%"},
        {L"%x", {L"a"}, L"%x"},
        {L"", {L"a"}, L""},
    };
    for (const auto& c : cases) EXPECT_TRUE(UiFormat(c.pattern, c.args) == c.want) << c.pattern;
    EXPECT_TRUE(UiFormat(nullptr, {L"a"}).empty());
}

// The blanks a text has: %1 .. %9 (a %% is none).
std::set<wchar_t> Blanks(const std::wstring& s) {
    std::set<wchar_t> blanks;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == L'%') {
            if (s[i + 1] >= L'1' && s[i + 1] <= L'9') blanks.insert(s[i + 1]);
            ++i;
        }
    return blanks;
}

// What Windows-1252 holds: Latin-1 but its C1 controls, and the 27 letters and signs in their place.
bool InWindows1252(wchar_t c) {
    static const std::wstring kExtras =
        L"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D\u2018\u2019\u201C\u201D"
        L"\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178";
    if (c >= 0x20 && c < 0x7F) return true;
    if (c == L'\t') return true;  // a menu's key column
    if (c >= 0xA0 && c <= 0xFF) return true;
    return kExtras.find(c) != std::wstring::npos;
}

TEST(UiTextTest, EveryTextIsThereInBothLanguagesWithTheSameBlanks) {
    for (int n = 0; n < static_cast<int>(UiTextId::Count); ++n) {
        const auto id = static_cast<UiTextId>(n);
        const std::wstring en = UiTextIn(UiLanguage::English, id), fr = UiTextIn(UiLanguage::French, id);
        EXPECT_FALSE(en.empty()) << n;
        EXPECT_FALSE(fr.empty()) << n;
        EXPECT_EQ(Blanks(en), Blanks(fr)) << n;
        for (wchar_t c : fr) EXPECT_TRUE(InWindows1252(c)) << n << ": U+" << std::hex << static_cast<unsigned>(c);
        for (wchar_t c : en) EXPECT_TRUE(c < 0x7F && (c >= 0x20 || c == L'\t')) << n << ": English is ASCII";
        // A menu's key column is the same key in both.
        const size_t nTabEn = en.find(L'\t'), nTabFr = fr.find(L'\t');
        EXPECT_EQ(nTabEn == std::wstring::npos, nTabFr == std::wstring::npos) << n;
    }
    EXPECT_TRUE(std::wstring(UiTextIn(UiLanguage::French, UiTextId::Count)).empty());
}

// The French spelled as Unicode: a source read in another character set would not give these.
TEST(UiTextTest, FrenchTextsCarryTheirAccents) {
    const struct {
        UiTextId id;
        const wchar_t* want;
    } cases[] = {
        {UiTextId::ContextSelectAll, L"Tout s\u00E9lectionner"},
        {UiTextId::ContextWordWrap, L"Retour automatique \u00E0 la ligne"},
        {UiTextId::MenuFindPrevious, L"Rechercher le &pr\u00E9c\u00E9dent\tMaj+F3"},
        {UiTextId::FindNotFound, L"Impossible de trouver \u00AB\u00A0%1\u00A0\u00BB."},
        {UiTextId::ProgressLine, L"%1\u00A0: %2\u00A0%%"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::wstring(UiTextIn(UiLanguage::French, c.id)) == c.want) << static_cast<int>(c.id);
}

}  // namespace
