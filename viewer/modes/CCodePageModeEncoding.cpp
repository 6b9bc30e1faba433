// What text in a code page of its own means for a find and a copy.

#include <climits>

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CCodePageMode.h"
#include "viewer/modes/FindFoldTables.h"
#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/ShiftJis.h"

namespace {

// Lead bytes read back at a time: a run longer than this is no text, and costs more reads.

}  // namespace

UINT CCodePageMode::CodePage() const { return m_text.CodePage(); }

// The fold is ASCII's letters only: the system's ANSI letters are other characters in these
// code pages. A pair's trail byte may be an ASCII letter and is matched as it is, or the
// needle's kanji would match another one.
NeedleFit CCodePageMode::MakeNeedle(const std::wstring& strText, bool bMatchCase, bool, FindNeedle& needle) const {
    needle = FindNeedle();
    const NeedleFit fit = CodePageText::Encode(CodePage(), strText, needle.bytes);
    needle.bWholePairs = m_text.HasPairs();
    if (bMatchCase || fit != NeedleFit::Ok) return fit;
    needle.fold = FindNeedle::Fold::ByteTable;
    needle.pByteFold = FindFoldTables::AsciiBytes();
    if (m_text.HasPairs()) {
        const BYTE* p = needle.bytes.data();
        const BYTE* pEnd = p + needle.bytes.size();
        needle.exact.assign(needle.bytes.size(), 0);
        for (const BYTE* q = p; q < pEnd;) {
            const UINT n = ShiftJis::CharLength(q, pEnd);
            if (n == 2) needle.exact[static_cast<size_t>(q + 1 - p)] = 1;
            q += n;
        }
    }
    return fit;
}

UINT CCodePageMode::ClipboardFormat() const { return CF_UNICODETEXT; }

std::size_t CCodePageMode::ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG) const {
    const std::size_t nUnits = m_text.CopyLength(pData, nCount);
    if (nUnits == 0 || nUnits > static_cast<std::size_t>(INT_MAX / 2)) return 0;
    return (nUnits + 1) * sizeof(WCHAR);
}

// The text ends at its first zero unit, zeros after it, as the other copies of text do.
void CCodePageMode::FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG) const {
    WCHAR* pOut = static_cast<WCHAR*>(pBlock);
    const std::size_t nUnits = m_text.CopyLength(pData, nCount);
    m_text.CopyTo(pData, nCount, pOut);
    std::size_t i = 0;
    while (i < nUnits && pOut[i] != 0) ++i;
    for (; i <= nUnits; ++i) pOut[i] = 0;
}
