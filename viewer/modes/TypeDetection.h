#pragma once
// Which display type a file's first bytes call for, and how many bytes of signature its
// first row skips. Only the system's own signature test stays outside: its answer comes in.

#include <windows.h>

// Display types; 0 as OpenFile's type asks for detection. There is no type 4.
constexpr short DISPLAY_ASCII = 1;
constexpr short DISPLAY_UNICODE = 2;     // UTF-16 LE after the bytes FF FE, or passing the strict test
constexpr short DISPLAY_UNICODE_BE = 3;  // recognised, cannot be shown
constexpr short DISPLAY_BINARY = 5;
constexpr short DISPLAY_UTF8 = 6;
constexpr short DISPLAY_OEM437 = 7;      // 8-bit text in the DOS code page 437 (.nfo, .diz)
constexpr short DISPLAY_SHIFTJIS = 8;    // text in code page 932, asked for by type: never detected

struct DetectedType {
    short nType;
    WORD wBomSize;
};

class TypeDetection {
public:
    static constexpr UINT kSampleSize = 500;

    // pView/nViewLength: the first view; bViewEndsFile: it holds the whole file.
    // nSignature: what the system's signature test found in the sample (DISPLAY_UNICODE for
    // FF FE, DISPLAY_UNICODE_BE for FE FF, else 0). pszExtension: the file name's extension
    // (ExtensionOf), or null; it only turns 8-bit text of .nfo and .diz files into code page 437.
    static DetectedType Detect(const BYTE* pView, DWORD nViewLength, bool bViewEndsFile, short nSignature,
                               const char* pszExtension) noexcept;
    // What follows the last dot of the path's file name ("" when there is none); a dot in a
    // folder's name is none.
    static const char* ExtensionOf(const char* pszPath) noexcept;
    // Text bytes are 0x20..0x7E and tab, LF, VT, FF, CR; more than half of anything else is binary.
    static bool IsBinaryData(const BYTE* p, UINT n) noexcept;
    // UTF-16 LE without a signature, strictly: an even count of bytes, at least 90% of the
    // units below U+0100, and no zero unit except trailing ones at the end of the file.
    static bool IsUtf16WithoutSignature(const BYTE* p, UINT n, bool bSampleEndsFile) noexcept;
    // UTF-16 LE of ASCII text: an even count of bytes, every odd one zero, every even one a text byte.
    static bool IsAsciiUtf16(const BYTE* p, UINT n) noexcept;
};
