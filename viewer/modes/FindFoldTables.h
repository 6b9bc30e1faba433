#pragma once
// The case folds a find uses, built once from the system's own upper-casing: the ANSI code
// page's bytes, and the BMP's UTF-16 units (surrogates stay as they are); and ASCII's own.

#include <windows.h>

#include <cstdint>

class FindFoldTables {
public:
    static const uint8_t* AnsiBytes();   // 256 entries
    // ASCII's letters alone, for the code pages whose other bytes are no letters of the ANSI one.
    static const uint8_t* AsciiBytes();  // 256 entries
    static const uint16_t* Utf16Units();  // 65536 entries
};
