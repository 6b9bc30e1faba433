#pragma once
// Whether a find's match in Shift-JIS text begins and ends between characters, read back
// through the find's own source: the letter A is also the trail byte of a kana, and a match
// that starts there is none. Window-free.

#include <cstdint>

class FindSource;

class PairBoundaries {
public:
    // Bytes that cannot be read leave the match as the find made it (true).
    static bool Hold(FindSource& source, int64_t nOffset, int64_t nLength, int64_t nFileSize);
    // The byte at nAt starts a character: an even count of lead bytes stands before it (back to
    // a byte that is no lead, or the file's start), or an odd count and it cannot be the last
    // lead's trail.
    static bool StartsCharacter(FindSource& source, int64_t nAt, int64_t nFileSize);
};
