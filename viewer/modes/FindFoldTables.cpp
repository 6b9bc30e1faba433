#include "viewer/modes/FindFoldTables.h"

const uint8_t* FindFoldTables::AnsiBytes() {
    static uint8_t s_table[256];
    static bool s_bBuilt = false;
    if (!s_bBuilt) {
        char sz[256];
        for (int b = 0; b < 256; ++b) sz[b] = static_cast<char>(b);
        ::CharUpperBuffA(sz + 1, 255);
        for (int b = 0; b < 256; ++b) s_table[b] = static_cast<uint8_t>(sz[b]);
        s_table[0] = 0;
        s_bBuilt = true;
    }
    return s_table;
}

const uint8_t* FindFoldTables::AsciiBytes() {
    static uint8_t s_table[256];
    static bool s_bBuilt = false;
    if (!s_bBuilt) {
        for (int b = 0; b < 256; ++b) s_table[b] = static_cast<uint8_t>(b >= 'a' && b <= 'z' ? b - 0x20 : b);
        s_bBuilt = true;
    }
    return s_table;
}

const uint16_t* FindFoldTables::Utf16Units() {
    static uint16_t s_table[65536];
    static bool s_bBuilt = false;
    if (!s_bBuilt) {
        static WCHAR s_sz[65536];
        for (unsigned u = 0; u < 65536; ++u) s_sz[u] = static_cast<WCHAR>(u);
        ::CharUpperBuffW(s_sz + 1, 65535);
        for (unsigned u = 0; u < 65536; ++u)
            s_table[u] = (u >= 0xD800 && u <= 0xDFFF) ? static_cast<uint16_t>(u) : static_cast<uint16_t>(s_sz[u]);
        s_table[0] = 0;
        s_bBuilt = true;
    }
    return s_table;
}
