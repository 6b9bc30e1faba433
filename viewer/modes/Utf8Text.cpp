#include "viewer/modes/Utf8Text.h"

namespace {

inline bool IsContinuation(BYTE b) noexcept { return (b & 0xC0) == 0x80; }

// Length of a well-formed sequence at p: 1..4, or 0 when p begins none; *pnNeed receives the
// length its lead byte asks for (0 for a byte that leads nothing), so a cut is told apart.
UINT WellFormedLength(const BYTE* p, size_t nAvail, UINT* pnNeed, UINT* pnCode) noexcept {
    const BYTE b = p[0];
    *pnNeed = 0;
    if (b < 0x80) {
        *pnNeed = 1;
        *pnCode = b;
        return 1;
    }
    UINT nNeed;
    UINT nCode;
    BYTE lo = 0x80, hi = 0xBF;  // the range of the second byte (excludes overlongs, surrogates)
    if (b >= 0xC2 && b <= 0xDF) {
        nNeed = 2;
        nCode = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        nNeed = 3;
        nCode = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        nNeed = 4;
        nCode = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    *pnNeed = nNeed;
    for (UINT i = 1; i < nNeed; ++i) {
        if (i >= nAvail) return 0;
        const BYTE c = p[i];
        if (i == 1 ? (c < lo || c > hi) : !IsContinuation(c)) {
            *pnNeed = 0;  // broken, not cut
            return 0;
        }
        nCode = (nCode << 6) | (c & 0x3F);
    }
    *pnCode = nCode;
    return nNeed;
}

UINT Units(UINT nCode, WCHAR* pOut) noexcept {
    if (nCode < 0x10000) {
        pOut[0] = static_cast<WCHAR>(nCode);
        return 1;
    }
    nCode -= 0x10000;
    pOut[0] = static_cast<WCHAR>(0xD800 + (nCode >> 10));
    pOut[1] = static_cast<WCHAR>(0xDC00 + (nCode & 0x3FF));
    return 2;
}

}  // namespace

UINT Utf8Text::DecodeOne(const BYTE* p, size_t nAvail, WCHAR* pOut, UINT* pnUnits) noexcept {
    UINT nNeed = 0, nCode = 0;
    const UINT n = nAvail ? WellFormedLength(p, nAvail, &nNeed, &nCode) : 0;
    if (n == 0) {
        pOut[0] = kReplacement;
        *pnUnits = 1;
        return 1;
    }
    *pnUnits = Units(nCode, pOut);
    return n;
}

int Utf8Text::Decode(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) noexcept {
    int nOut = 0;
    UINT i = 0;
    while (i < nBytes) {
        WCHAR w[2];
        UINT nUnits = 0;
        const UINT n = DecodeOne(p + i, nBytes - i, w, &nUnits);
        if (nOut + static_cast<int>(nUnits) > nMax) break;
        for (UINT k = 0; k < nUnits; ++k) {
            pOut[nOut] = w[k];
            if (pCharStart) pCharStart[nOut] = static_cast<WORD>(i);
            ++nOut;
        }
        i += n;
    }
    return nOut;
}

size_t Utf8Text::Utf16Length(const BYTE* p, size_t nBytes) noexcept {
    size_t nOut = 0;
    for (size_t i = 0; i < nBytes;) {
        if (p[i] < 0x80) {  // the common case, a byte at a time without decoding
            ++i;
            ++nOut;
            continue;
        }
        WCHAR w[2];
        UINT nUnits = 0;
        i += DecodeOne(p + i, nBytes - i, w, &nUnits);
        nOut += nUnits;
    }
    return nOut;
}

void Utf8Text::ToUtf16(const BYTE* p, size_t nBytes, WCHAR* pOut) noexcept {
    for (size_t i = 0; i < nBytes;) {
        if (p[i] < 0x80) {
            *pOut++ = p[i++];
            continue;
        }
        UINT nUnits = 0;
        i += DecodeOne(p + i, nBytes - i, pOut, &nUnits);
        pOut += nUnits;
    }
}

namespace {

// The well-formed character that spans the boundary before pCut, its lead at or after pStart:
// *ppLead and its length, or false.
bool SpanningCharacter(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd, const BYTE** ppLead,
                       UINT* pnLength) noexcept {
    if (pCut >= pEnd || !IsContinuation(*pCut)) return false;
    for (const BYTE* q = pCut - 1; q >= pStart && pCut - q <= 3; --q) {
        if (IsContinuation(*q)) continue;
        UINT nNeed = 0, nCode = 0;
        const UINT n = WellFormedLength(q, static_cast<size_t>(pEnd - q), &nNeed, &nCode);
        if (n == 0 || q + n <= pCut) return false;
        *ppLead = q;
        *pnLength = n;
        return true;
    }
    return false;
}

}  // namespace

const BYTE* Utf8Text::CutBefore(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept {
    const BYTE* q = nullptr;
    UINT n = 0;
    if (!SpanningCharacter(pStart, pCut, pEnd, &q, &n)) return pCut;
    // A row of that one character only is cut after it instead, so that every row holds something.
    return q > pStart ? q : q + n;
}

const BYTE* Utf8Text::CutAfter(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept {
    const BYTE* q = nullptr;
    UINT n = 0;
    return SpanningCharacter(pStart, pCut, pEnd, &q, &n) ? q + n : pCut;
}

const BYTE* Utf8Text::SkipContinuation(const BYTE* p, const BYTE* pEnd) noexcept {
    const BYTE* q = p;
    while (q < pEnd && q - p < 3 && IsContinuation(*q)) ++q;
    return q;
}

bool Utf8Text::IsMultiByteText(const BYTE* p, size_t nBytes, bool bCutAllowed) noexcept {
    bool bMulti = false;
    size_t i = 0;
    while (i < nBytes) {
        // Eight plain bytes at a time: a readme is mostly ASCII.
        while (i + 8 <= nBytes && ((p[i] | p[i + 1] | p[i + 2] | p[i + 3] | p[i + 4] | p[i + 5] | p[i + 6] |
                                    p[i + 7]) & 0x80) == 0)
            i += 8;
        if (i >= nBytes) break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        UINT nNeed = 0, nCode = 0;
        const UINT n = WellFormedLength(p + i, nBytes - i, &nNeed, &nCode);
        if (n == 0) return bCutAllowed && nNeed != 0 && i + nNeed > nBytes;
        bMulti = true;
        i += n;
    }
    return bMulti;
}
