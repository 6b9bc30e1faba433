// The system's code-page conversion as the native fuzz build needs it: code points of the
// right kinds for the row breaking (ASCII as itself, Shift-JIS half-width katakana, pairs as
// wide characters with 81 40 the ideographic space, 437's high bytes and glyphs), not the
// system's tables. Nothing here converts to a code page.
#include <windows.h>

int MultiByteToWideChar(UINT nCodePage, DWORD dwFlags, const char* psz, int nBytes, WCHAR* pOut, int nMax) {
    if (!psz || nBytes < 1 || nBytes > 2 || nMax < 1) return 0;
    const BYTE b0 = static_cast<BYTE>(psz[0]);
    WCHAR w = b0;
    if (nCodePage == 932 && nBytes == 2) {
        const UINT nPair = (UINT{b0} << 8) | static_cast<BYTE>(psz[1]);
        w = nPair == 0x8140 ? 0x3000 : static_cast<WCHAR>(0x4E00 + nPair % 0x5000);
    } else if (nBytes == 2) {
        return 0;
    } else if (nCodePage == 932 && b0 >= 0xA1 && b0 <= 0xDF) {
        w = static_cast<WCHAR>(0xFF61 + (b0 - 0xA1));
    } else if (nCodePage == 437 && b0 >= 0x80) {
        w = static_cast<WCHAR>(0x2500 + b0);
    } else if (nCodePage == 437 && (dwFlags & MB_USEGLYPHCHARS) && (b0 < 0x20 || b0 == 0x7F)) {
        w = static_cast<WCHAR>(0x2600 + b0);
    }
    pOut[0] = w;
    return 1;
}

int WideCharToMultiByte(UINT, DWORD, const wchar_t*, int, char*, int, const char*, BOOL*) { return 0; }
