#pragma once
// What a find looks for, in the file's own bytes: the text already encoded for the display
// mode, the grid matches start on, and how letters fold when case does not matter. The fold
// tables belong to the caller (built at the window edge from the system's case mapping) and
// must outlive the search.

#include <cstdint>
#include <vector>

struct FindNeedle {
    enum class Fold {
        None,
        ByteTable,   // pByteFold[byte]: a code page's letters
        UnitTable,   // pUnitFold[unit] over UTF-16 little-endian units: the BMP's letters
        Utf8Latin1,  // ASCII letters, and the two-byte Latin-1 letters (C3 80..9E but C3 97)
    };

    std::vector<uint8_t> bytes;
    unsigned nUnit = 1;  // 2: matches start on even offsets only
    Fold fold = Fold::None;
    const uint8_t* pByteFold = nullptr;   // 256 entries
    const uint16_t* pUnitFold = nullptr;  // 65536 entries
    // ByteTable: non-zero where the needle's byte is matched as it is, whatever the fold (a
    // double-byte pair's trail, which may be an ASCII letter); empty: every byte folds.
    std::vector<uint8_t> exact;
    // Shift-JIS: a match must begin and end between characters (PairBoundaries).
    bool bWholePairs = false;

    // Hex bytes as a person types them: "DE AD BE EF", "deadbeef", "DEAD BEEF". Blanks
    // (space, tab) part groups of pairs of hex digits; an odd group, another character or
    // nothing at all gives false and leaves out empty.
    static bool ParseHex(const char* pszText, std::vector<uint8_t>& out);
};
