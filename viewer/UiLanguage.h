#pragma once
// The language of the viewer's texts on this machine: French when the user's user interface
// language is French, English otherwise; decided once per process.

#include <initializer_list>
#include <string>

#include "viewer/UiText.h"

UiLanguage CurrentUiLanguage() noexcept;

// The text in the current language.
const wchar_t* UiText(UiTextId id) noexcept;

// The text in the current language with its blanks filled (UiFormat).
std::wstring UiText(UiTextId id, std::initializer_list<std::wstring> args);
