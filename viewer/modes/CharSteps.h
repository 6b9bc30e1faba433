#pragma once
// One character at a time in each encoding the text modes show, for the row breaking: the
// bytes of the character at p (never past pEnd) and its code point.

#include <windows.h>

#include "viewer/modes/Utf8Text.h"

class CharSteps {
public:
    // One byte, one character; table gives its code point (NULL: the byte's own value).
    struct Bytes {
        const WCHAR* table;
        UINT operator()(const BYTE* p, const BYTE*, UINT* pch) const noexcept {
            *pch = table ? table[*p] : *p;
            return 1;
        }
    };

    // UTF-16 LE: a unit, or a surrogate pair as one character; a lone byte at the end is one.
    struct Utf16 {
        UINT operator()(const BYTE* p, const BYTE* pEnd, UINT* pch) const noexcept {
            if (pEnd - p < 2) {
                *pch = 0xFFFD;
                return 1;
            }
            const UINT u = p[0] | (p[1] << 8);
            if (u >= 0xD800 && u <= 0xDBFF && pEnd - p >= 4) {
                const UINT v = p[2] | (p[3] << 8);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    *pch = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
                    return 4;
                }
            }
            *pch = u;
            return 2;
        }
    };

    // UTF-8: a well-formed sequence, else one byte (shown as U+FFFD).
    struct Utf8 {
        UINT operator()(const BYTE* p, const BYTE* pEnd, UINT* pch) const noexcept {
            WCHAR w[2] = {};
            UINT nUnits = 0;
            const UINT n = Utf8Text::DecodeOne(p, static_cast<size_t>(pEnd - p), w, &nUnits);
            *pch = nUnits == 2 ? 0x10000 + ((w[0] - 0xD800u) << 10) + (w[1] - 0xDC00u) : w[0];
            return n;
        }
    };
};
