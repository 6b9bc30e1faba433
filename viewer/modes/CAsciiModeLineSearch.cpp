// Construction and the line searches of 8-bit text: no drawing, so that they also build and fuzz natively.

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CAsciiMode.h"

namespace {

inline bool IsTerminator(BYTE b) { return b == '\r' || b == '\n'; }

}  // namespace

CAsciiMode::CAsciiMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature, const ViewSettings* pSettings)
    : CViewMode(pCtrl, pFile, wSignature, pSettings) {}

const BYTE* CAsciiMode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || pStart >= pEnd) return nullptr;
    if (pStart < m_pFile->View()) return LINE_BEYOND_VIEW;

    const BYTE* p = pStart;
    while (p < pEnd && static_cast<UINT>(p - pStart) < kMaxLineBytes && !IsTerminator(*p)) ++p;
    if (p == pEnd) {
        if (!ViewEndsFile()) return LINE_BEYOND_VIEW;
        *pnLength = static_cast<UINT>(p - pStart);
        return pEnd;
    }
    *pnLength = static_cast<UINT>(p - pStart);
    if (*p == '\r') return p + 1 < pEnd && p[1] == '\n' ? p + 2 : p + 1;
    if (*p == '\n') return p + 1;
    return p;  // cut at the limit: p is the first byte of the next piece
}

const BYTE* CAsciiMode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    const BYTE* pData = DataStart();
    const BYTE* pViewEnd = ViewEnd();
    if (pViewEnd == nullptr || pEnd < pData || pEnd > pViewEnd) return LINE_BEYOND_VIEW;

    const BYTE* q = pEnd;
    if (q > pData && q[-1] == '\n') {
        --q;
        if (q > pData && q[-1] == '\r') --q;
    } else if (q > pData && q[-1] == '\r') {
        --q;
    }
    const BYTE* s = q;
    while (s > pData && !IsTerminator(s[-1]) && static_cast<UINT>(q - s) < kMaxLineBytes) --s;
    // The line may go on before the view.
    if (s == pData && !ViewBeginsFile()) return LINE_BEYOND_VIEW;
    *pnLength = static_cast<UINT>(q - s);
    return s;
}

// On a line end the answer is the line after it, which after a CR LF begins after the LF.
// Where that line would begin at the view end, it is the line that the line end closes, so
// that a jump shows no empty line the file does not have.
const BYTE* CAsciiMode::FindLineStart(const BYTE* p) {
    const BYTE* pData = DataStart();
    const BYTE* pEnd = ViewEnd();
    if (pEnd == nullptr || p <= pData || p >= pEnd) return p;
    const BYTE* t = p;
    while (!IsTerminator(*t)) {
        if (t == pData) return pData;
        --t;
    }
    const BYTE* pAfter = *t == '\r' && t + 1 < pEnd && t[1] == '\n' ? t + 2 : t + 1;
    if (pAfter < pEnd) return pAfter;
    const BYTE* q = *t == '\n' && t > pData && t[-1] == '\r' ? t - 1 : t;
    while (q > pData && !IsTerminator(q[-1])) --q;
    return q;
}
