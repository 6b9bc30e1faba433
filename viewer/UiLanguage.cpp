#include "viewer/UiLanguage.h"

#include <windows.h>

UiLanguage CurrentUiLanguage() noexcept {
    static const UiLanguage language = UiLanguageFor(::GetUserDefaultUILanguage());
    return language;
}

const wchar_t* UiText(UiTextId id) noexcept { return UiTextIn(CurrentUiLanguage(), id); }

std::wstring UiText(UiTextId id, std::initializer_list<std::wstring> args) {
    return UiFormat(UiText(id), args);
}
