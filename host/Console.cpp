#include "host/Console.h"

#include <windows.h>

void Console::Line(const std::string& ansiText) {
    std::string text = ansiText + "\n";
    int nw = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(nw), L'\0');
    MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), &wide[0], nw);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    int nu = WideCharToMultiByte(CP_UTF8, 0, wide.data(), nw, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(nu), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), nw, &utf8[0], nu, nullptr, nullptr);
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}
