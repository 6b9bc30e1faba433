#include "viewer/modes/TypeDetection.h"

#include "viewer/modes/Utf8Text.h"

namespace {

inline bool IsTextByte(BYTE b) noexcept { return (b >= 0x20 && b <= 0x7E) || (b >= 0x09 && b <= 0x0D); }

// Any control but the four that text holds: tab, LF, FF, CR.
bool HasControlByte(const BYTE* p, size_t n) noexcept {
    for (size_t i = 0; i < n; ++i) {
        const BYTE b = p[i];
        if (b == 0x7F || (b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0C && b != 0x0D)) return true;
    }
    return false;
}

// ASCII letters compared without case: an extension is spelt NFO as often as nfo.
bool EqualsNoCase(const char* psz, const char* pszLower) noexcept {
    for (; *pszLower; ++psz, ++pszLower) {
        const char c = (*psz >= 'A' && *psz <= 'Z') ? static_cast<char>(*psz - 'A' + 'a') : *psz;
        if (c != *pszLower) return false;
    }
    return *psz == 0;
}

bool IsOem437Extension(const char* pszExtension) noexcept {
    return pszExtension && (EqualsNoCase(pszExtension, "nfo") || EqualsNoCase(pszExtension, "diz"));
}

}  // namespace

DetectedType TypeDetection::Detect(const BYTE* pView, DWORD nViewLength, bool bViewEndsFile, short nSignature,
                                   const char* pszExtension) noexcept {
    const DWORD nView = pView ? nViewLength : 0;
    const UINT n = nView < kSampleSize ? nView : kSampleSize;
    if (n > 0 && (nSignature == DISPLAY_UNICODE || nSignature == DISPLAY_UNICODE_BE)) return {nSignature, 2};
    if (n >= 3 && pView[0] == 0xEF && pView[1] == 0xBB && pView[2] == 0xBF) return {DISPLAY_UTF8, 3};
    if (IsBinaryData(pView, n)) {
        if (IsUtf16WithoutSignature(pView, n, bViewEndsFile && n == nView)) return {DISPLAY_UNICODE, 0};
        // A script whose letters all take two or three bytes (Cyrillic, CJK) is "binary" to the
        // 8-bit rules; well-formed UTF-8 without stray controls is text all the same.
        if (!HasControlByte(pView, nView) && Utf8Text::IsMultiByteText(pView, nView, !bViewEndsFile))
            return {DISPLAY_UTF8, 0};
        return {DISPLAY_BINARY, 0};
    }
    // ASCII letters with a zero byte after each are fewer than half non-text bytes.
    if (IsAsciiUtf16(pView, n)) return {DISPLAY_UNICODE, 0};
    if (n > 0 && Utf8Text::IsMultiByteText(pView, nView, !bViewEndsFile)) return {DISPLAY_UTF8, 0};
    return {IsOem437Extension(pszExtension) ? DISPLAY_OEM437 : DISPLAY_ASCII, 0};
}

// A trail byte 0x5C of a double-byte character reads as a separator here: it only loses
// extensions that are not ASCII, and only ASCII ones are ever compared.
const char* TypeDetection::ExtensionOf(const char* pszPath) noexcept {
    if (!pszPath) return "";
    const char* pExt = nullptr;
    const char* p = pszPath;
    for (; *p; ++p) {
        if (*p == '.') pExt = p + 1;
        else if (*p == '\\' || *p == '/') pExt = nullptr;
    }
    return pExt ? pExt : p;
}

bool TypeDetection::IsBinaryData(const BYTE* p, UINT n) noexcept {
    if (!p || n == 0) return false;
    UINT nOther = 0;
    for (UINT i = 0; i < n; ++i)
        if (!IsTextByte(p[i])) ++nOther;
    return nOther > n / 2;
}

bool TypeDetection::IsUtf16WithoutSignature(const BYTE* p, UINT n, bool bSampleEndsFile) noexcept {
    if (!p || n < 2 || (n & 1) != 0) return false;
    const UINT nUnits = n / 2;
    UINT nLow = 0;
    UINT nZeroRun = 0;  // zero units seen since the last other one
    for (UINT k = 0; k < nUnits; ++k) {
        const BYTE lo = p[2 * k], hi = p[2 * k + 1];
        if (lo == 0 && hi == 0) {
            ++nZeroRun;
            continue;
        }
        if (nZeroRun != 0) return false;
        if (hi == 0) ++nLow;
    }
    if (nZeroRun != 0 && !bSampleEndsFile) return false;
    const UINT nText = nUnits - nZeroRun;
    return nText > 0 && 10ULL * nLow >= 9ULL * nText;
}

bool TypeDetection::IsAsciiUtf16(const BYTE* p, UINT n) noexcept {
    if (!p || n < 2 || (n & 1) != 0) return false;
    for (UINT i = 0; i < n; i += 2)
        if (p[i + 1] != 0 || !IsTextByte(p[i])) return false;
    return true;
}
