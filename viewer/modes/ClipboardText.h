#pragma once
// The text blocks the copy puts on the clipboard, made from a selection's bytes as they stand
// in the file. Window-free: the control allocates the block, these fill it.

#include <cstddef>
#include <cstdint>

class ClipboardText {
public:
    // CF_TEXT: nCount bytes of text and a closing zero.
    static std::size_t AnsiSize(std::size_t nCount) { return nCount + 1; }
    // The bytes up to the first zero, zeros after it and at the end; pOut holds AnsiSize(nCount).
    static void FillAnsi(char* pOut, const char* pData, std::size_t nCount);

    // CF_UNICODETEXT from UTF-16 LE bytes starting on a unit: the whole units (a last odd byte
    // is half of one), less a first U+FEFF when bSignature says that the bytes begin with the
    // file's signature. Answers the units of text, the closing zero not counted.
    static std::size_t UnicodeUnits(std::size_t nBytes, const unsigned char* pData, bool bSignature);
    // The units up to the first zero unit, zeros after it and at the end; pOut holds
    // UnicodeUnits(...) + 1 units. The bytes need not be aligned.
    static void FillUnicode(std::uint16_t* pOut, const unsigned char* pData, std::size_t nBytes,
                            bool bSignature);

    // The whole units of a UTF-16 file of nFileSize bytes that hold the selected bytes
    // [*pnFirst, *pnFirst + *pnCount): the start goes down to its unit, the end up to the end
    // of its unit, but not past the file's last whole unit. Offsets count from the file's start,
    // whose signature is one unit.
    static void ToUnitGrid(long long* pnFirst, long long* pnCount, long long nFileSize);
};
