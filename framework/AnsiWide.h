#pragma once
// Texts between the ANSI code page, which the class library speaks, and UTF-16, which the
// wide calls take. A character the code page lacks becomes its default character ('?').
// Throws std::bad_alloc when out of memory.

#include <string>

std::wstring WideFromAnsi(const char* psz);
std::string AnsiFromWide(const std::wstring& str);
