// What text in a code page of its own means for a find and a copy.

#include <climits>

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CCodePageMode.h"
#include "viewer/modes/FindFoldTables.h"
#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/ShiftJis.h"

namespace {

// Lead bytes read back at a time: a run longer than this is no text, and costs more reads.
constexpr LONGLONG kBackChunk = 64;

}  // namespace

UINT CCodePageMode::CodePage() const { return m_text.CodePage(); }

// The fold is ASCII's letters only: the system's ANSI letters are other characters in these
// code pages. A pair's trail byte may be an ASCII letter and is matched as it is, or the
// needle's kanji would match another one.
NeedleFit CCodePageMode::MakeNeedle(const std::wstring& strText, bool bMatchCase, bool, FindNeedle& needle) const {
    needle = FindNeedle();
    const NeedleFit fit = CodePageText::Encode(CodePage(), strText, needle.bytes);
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

// The byte at nAt starts a character when an even count of lead bytes stands before it (back
// to a byte that is no lead, or the file's start), or after an odd count when it cannot be the
// last lead's trail. The bytes that cannot be read leave the match as the find made it.
bool CCodePageMode::MatchOnBoundaries(LONGLONG nOffset, LONGLONG nLength) {
    if (!m_text.HasPairs() || !m_pFile || nOffset < 0 || nLength < 0) return true;
    const LONGLONG nSize = m_pFile->FileSize();
    auto startsCharacter = [&](LONGLONG nAt) {
        if (nAt <= 0 || nAt >= nSize) return true;
        const BYTE* pAt = nullptr;
        if (ReadRange(nAt, 1, &pAt) != 1) return true;
        const bool bTrail = ShiftJis::IsTrail(*pAt);
        LONGLONG nLeads = 0;
        for (LONGLONG nEnd = nAt; nEnd > 0;) {
            const LONGLONG nFirst = nEnd > kBackChunk ? nEnd - kBackChunk : 0;
            const BYTE* p = nullptr;
            if (ReadRange(nFirst, nEnd - nFirst, &p) != static_cast<int>(nEnd - nFirst)) return true;
            LONGLONG k = nEnd - nFirst;
            while (k > 0 && ShiftJis::IsLead(p[k - 1])) --k;
            nLeads += nEnd - nFirst - k;
            if (k > 0) break;
            nEnd = nFirst;
        }
        return (nLeads & 1) == 0 || !bTrail;
    };
    return startsCharacter(nOffset) && startsCharacter(nOffset + nLength);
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
