// Construction and the line searches of UTF-8 text: no drawing, so that they also build and fuzz natively.

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CUtf8Mode.h"
#include "viewer/modes/CharSteps.h"
#include "viewer/modes/Utf8Text.h"

CUtf8Mode::CUtf8Mode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature, const ViewSettings* pSettings)
    : CDecodedTextMode(pCtrl, pFile, wSignature, pSettings) {}

int CUtf8Mode::DecodeRow(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) const {
    return Utf8Text::Decode(p, nBytes, pOut, pCharStart, nMax);
}

WORD CUtf8Mode::MarkAt(const BYTE* p, DWORD nLength) {
    return p && nLength >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
}

LONGLONG CUtf8Mode::ColumnOf(const LINEINFO& row, UINT nBytes) {
    if (!row.pStart) return 0;
    if (nBytes > row.nLength) nBytes = row.nLength;
    return static_cast<LONGLONG>(Utf8Text::Utf16Length(row.pStart, nBytes));
}

// Line ends are never inside a character (CR and LF are no continuation bytes): only a cut
// at the piece limit can be, and it moves back to the character's start.
const BYTE* CUtf8Mode::FindNextLine(const BYTE* pStart, UINT* pnLength) {
    UINT nLength = 0;
    const BYTE* pNext = CAsciiMode::FindNextLine(pStart, &nLength);
    if (pNext == nullptr || pNext == LINE_BEYOND_VIEW) return pNext;
    *pnLength = nLength;
    const BYTE* pTextEnd = pStart + nLength;
    if (pNext != pTextEnd) return pNext;  // a line end, or the file's end, follows the text
    const BYTE* pCut = Utf8Text::CutBefore(pStart, pTextEnd, ViewEnd());
    *pnLength = static_cast<UINT>(pCut - pStart);
    return pCut;
}

const BYTE* CUtf8Mode::FindLineBefore(const BYTE* pEnd, UINT* pnLength) {
    UINT nLength = 0;
    const BYTE* pStart = CAsciiMode::FindLineBefore(pEnd, &nLength);
    if (pStart == LINE_BEYOND_VIEW) return pStart;
    // Cut at the limit when the byte before the piece is no line end: the character across
    // the cut belongs to the piece before, and this one starts after it.
    const BYTE* pFirst = pStart;
    if (pStart > DataStart() && pStart[-1] != '\r' && pStart[-1] != '\n') {
        pFirst = Utf8Text::CutAfter(DataStart(), pStart, ViewEnd());
        if (pFirst > pStart + nLength) pFirst = pStart + nLength;
    }
    *pnLength = nLength - static_cast<UINT>(pFirst - pStart);
    return pFirst;
}

const BYTE* CUtf8Mode::FindLineStart(const BYTE* p) {
    const BYTE* pStart = CAsciiMode::FindLineStart(p);
    // A line that begins before the view shows from its first whole character here.
    const BYTE* pData = DataStart();
    if (pStart == pData && pData != nullptr && !ViewBeginsFile()) return Utf8Text::SkipContinuation(pData, ViewEnd());
    return pStart;
}

UINT CUtf8Mode::StepChar(const BYTE* p, const BYTE* pEnd, UINT* pch) const { return CharSteps::Utf8{}(p, pEnd, pch); }
