// Construction and the line searches of UTF-16 LE text: no drawing, so that they also build and fuzz natively.

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/CharSteps.h"

namespace {

constexpr WORD kCR = 0x000D;
constexpr WORD kLF = 0x000A;

inline WORD UnitAt(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

inline bool IsTerminator(WORD u) { return u == kCR || u == kLF; }

inline bool IsHighSurrogate(WORD u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(WORD u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A piece boundary between x - 2 and x would split a surrogate pair.
inline bool SplitsPair(const BYTE* x) { return IsLowSurrogate(UnitAt(x)) && IsHighSurrogate(UnitAt(x - 2)); }

}  // namespace

CUnicodeMode::CUnicodeMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature, const ViewSettings* pSettings)
    : CViewMode(pCtrl, pFile, wSignature, pSettings), m_wszLine(), m_wCharStart() {}

WORD CUnicodeMode::MarkAt(const BYTE* p, DWORD nLength) {
    return p && nLength >= 2 && p[0] == 0xFF && p[1] == 0xFE ? 2 : 0;
}

const BYTE* CUnicodeMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || pStart >= pEnd) return nullptr;
    if (pStart < m_pFile->View()) return LINE_BEYOND_VIEW;

    // Less than a whole unit before the view end counts as the view end.
    const BYTE* p = pStart;
    while (pEnd - p >= 2 && static_cast<UINT>(p - pStart) < kMaxLineBytes && !IsTerminator(UnitAt(p))) p += 2;
    if (pEnd - p < 2) {
        if (!ViewEndsFile()) return LINE_BEYOND_VIEW;
        *pnLength = static_cast<UINT>(p - pStart);
        return pEnd;
    }
    *pnLength = static_cast<UINT>(p - pStart);
    const WORD u = UnitAt(p);
    if (u == kCR) return pEnd - p >= 4 && UnitAt(p + 2) == kLF ? p + 4 : p + 2;
    if (u == kLF) return p + 2;
    // Cut at the limit, before a pair that the limit would split.
    if (SplitsPair(p)) {
        p -= 2;
        *pnLength -= 2;
    }
    return p;
}

const BYTE* CUnicodeMode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    const BYTE* pData = DataStart();
    const BYTE* pViewEnd = ViewEnd();
    if (pViewEnd == nullptr || pEnd < pData || pEnd > pViewEnd) return LINE_BEYOND_VIEW;

    const BYTE* q = pEnd;
    // Going forwards the odd byte at the end of a file of odd size is left out; leave it out
    // here too, or every unit before it would be read one byte off.
    if (q == pViewEnd && ((q - pData) & 1) != 0) --q;
    auto hasUnitBefore = [pData](const BYTE* x) { return x - pData >= 2; };
    if (hasUnitBefore(q) && UnitAt(q - 2) == kLF) {
        q -= 2;
        if (hasUnitBefore(q) && UnitAt(q - 2) == kCR) q -= 2;
    } else if (hasUnitBefore(q) && UnitAt(q - 2) == kCR) {
        q -= 2;
    }
    const BYTE* s = q;
    while (hasUnitBefore(s) && !IsTerminator(UnitAt(s - 2)) && static_cast<UINT>(q - s) < kMaxLineBytes) s -= 2;
    // Cut at the limit: the pair across it goes to the piece before.
    if (hasUnitBefore(s) && !IsTerminator(UnitAt(s - 2)) && s < q && SplitsPair(s)) s += 2;
    // The line may go on before the view.
    if (!hasUnitBefore(s) && !ViewBeginsFile()) return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(q - s);
    return s;
}

// Counts units from the data start, so that an address in the middle of a unit works too and
// a character with a byte 0A or 0D (U+0Axx, U+0Dxx, U+200D) is no line end. On a line end the
// answer follows the rules of CAsciiMode::FindLineStart.
const BYTE* CUnicodeMode::FindLineStart(const BYTE* p) {
    const BYTE* pData = DataStart();
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || p < pData || p >= pEnd) return p;
    // A line that begins before the view shows from its first whole character here: a low
    // surrogate at the view start is the second half of a pair before it.
    const BYTE* pFirstWhole =
        !ViewBeginsFile() && pEnd - pData >= 4 && IsLowSurrogate(UnitAt(pData)) ? pData + 2 : pData;
    if (p == pData || pEnd - pData < 2) return pFirstWhole;
    const BYTE* t = pData + (p - pData) / 2 * 2;
    if (pEnd - t < 2) t -= 2;  // the half unit at the end of a file of odd size
    while (!IsTerminator(UnitAt(t))) {
        if (t == pData) return pFirstWhole;
        t -= 2;
    }
    const BYTE* pAfter = UnitAt(t) == kCR && pEnd - t >= 4 && UnitAt(t + 2) == kLF ? t + 4 : t + 2;
    if (pEnd - pAfter >= 2) return pAfter;
    const BYTE* q = UnitAt(t) == kLF && t - pData >= 2 && UnitAt(t - 2) == kCR ? t - 2 : t;
    while (q - pData >= 2 && !IsTerminator(UnitAt(q - 2))) q -= 2;
    return q == pData ? pFirstWhole : q;
}

UINT CUnicodeMode::StepChar(const BYTE* p, const BYTE* pEnd, UINT* pch) const { return CharSteps::Utf16{}(p, pEnd, pch); }
