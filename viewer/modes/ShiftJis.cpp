#include "viewer/modes/ShiftJis.h"

UINT ShiftJis::CharLength(const BYTE* p, const BYTE* pEnd) noexcept {
    if (p >= pEnd) return 0;
    return IsLead(p[0]) && p + 1 < pEnd && IsTrail(p[1]) ? 2 : 1;
}

// Every lead byte is also a trail byte, so from the start q of a run of leads the characters
// go two bytes at a time: p is a boundary when it lies an even count of bytes after q, and
// otherwise when the lead before it takes no trail.
const BYTE* ShiftJis::CharStart(const BYTE* pData, const BYTE* p, const BYTE* pEnd) noexcept {
    if (p >= pEnd) return pEnd;
    if (p <= pData) return p;
    const BYTE* q = p;
    while (q > pData && IsLead(q[-1])) --q;
    if (((p - q) & 1) == 0) return p;
    return IsTrail(p[0]) ? p - 1 : p;
}

const BYTE* ShiftJis::CutBefore(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept {
    if (pCut <= pStart) return pCut;
    const BYTE* q = CharStart(pStart, pCut, pEnd);
    if (q == pCut) return pCut;
    return q > pStart ? q : pCut + 1;
}

const BYTE* ShiftJis::CutAfter(const BYTE* pStart, const BYTE* pCut, const BYTE* pEnd) noexcept {
    return CharStart(pStart, pCut, pEnd) == pCut ? pCut : pCut + 1;
}

const BYTE* ShiftJis::FirstSureBoundary(const BYTE* p, const BYTE* pEnd) noexcept {
    for (const BYTE* q = p; q < pEnd; ++q) {
        if (!IsTrail(*q)) return q;  // no trail: a character of its own
        if (!IsLead(*q)) return q + 1;  // a trail or a character of its own: either way one ends
    }
    return pEnd;
}
