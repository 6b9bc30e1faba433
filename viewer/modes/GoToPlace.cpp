#include "viewer/modes/GoToPlace.h"

#include <cstdint>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int DigitValue(char c, int nBase) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < nBase ? d : -1;
}

// Digits of nBase from p up to a blank, '%' or the end; at least one, no overflow.
bool ReadNumber(const char*& p, int nBase, int64_t& nOut) {
    int64_t n = 0;
    const char* const pStart = p;
    for (int d; (d = DigitValue(*p, nBase)) >= 0; ++p) {
        if (n > (INT64_MAX - d) / nBase) return false;
        n = n * nBase + d;
    }
    nOut = n;
    return p != pStart;
}

}  // namespace

bool GoToPlace::Parse(const char* pszText, bool bTextMode, GoToPlace& out) {
    if (!pszText) return false;
    const char* p = pszText;
    while (IsBlank(*p)) ++p;
    GoToPlace place;
    if (*p == 'L' || *p == 'l') {
        if (!bTextMode) return false;
        ++p;
        while (IsBlank(*p)) ++p;
        place.kind = Kind::Line;
        if (!ReadNumber(p, 10, place.nValue) || place.nValue == 0) return false;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        if (!ReadNumber(p, 16, place.nValue)) return false;
    } else {
        if (!ReadNumber(p, 10, place.nValue)) return false;
        if (*p == '%') {
            ++p;
            place.kind = Kind::Percent;
            if (place.nValue > 100) return false;
        }
    }
    while (IsBlank(*p)) ++p;
    if (*p != '\0') return false;
    out = place;
    return true;
}

int64_t GoToPlace::OffsetIn(int64_t nFileSize) const {
    switch (kind) {
    case Kind::Percent:
        // In two parts, so that no product overflows at any file size.
        return nFileSize / 100 * nValue + nFileSize % 100 * nValue / 100;
    case Kind::Offset:
        return nValue <= nFileSize ? nValue : -1;
    default:
        return -1;
    }
}
