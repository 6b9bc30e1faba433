// What UTF-8 text means for a find and a copy.

#include <climits>

#include "viewer/modes/CUtf8Mode.h"
#include "viewer/modes/CodePageText.h"
#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/Utf8Text.h"

namespace {

// The signature is no text: a copy from the file's first byte leaves it out.
std::size_t MarkBefore(LONGLONG nFirst, WORD wSignature, std::size_t nCount) {
    const std::size_t nMark = nFirst == 0 ? wSignature : 0;
    return nMark < nCount ? nMark : nCount;
}

}  // namespace

UINT CUtf8Mode::CodePage() const { return CP_UTF8; }

NeedleFit CUtf8Mode::MakeNeedle(const std::wstring& strText, bool bMatchCase, bool, FindNeedle& needle) const {
    needle = FindNeedle();
    const NeedleFit fit = CodePageText::Encode(CP_UTF8, strText, needle.bytes);
    if (!bMatchCase) needle.fold = FindNeedle::Fold::Utf8Latin1;
    return fit;
}

UINT CUtf8Mode::ClipboardFormat() const { return CF_UNICODETEXT; }

std::size_t CUtf8Mode::ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const {
    const std::size_t nMark = MarkBefore(nFirst, SignatureSize(), nCount);
    if (nCount <= nMark) return 0;
    const std::size_t nUnits = Utf8Text::Utf16Length(pData + nMark, nCount - nMark);
    if (nUnits > static_cast<std::size_t>(INT_MAX / 2)) return 0;
    return (nUnits + 1) * sizeof(WCHAR);
}

// Decoded as shown; a U+FEFF after the signature is text. The text ends at its first zero
// unit, zeros after it, as a copy of UTF-16 does.
void CUtf8Mode::FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const {
    const std::size_t nMark = MarkBefore(nFirst, SignatureSize(), nCount);
    WCHAR* pOut = static_cast<WCHAR*>(pBlock);
    const std::size_t nUnits = Utf8Text::Utf16Length(pData + nMark, nCount - nMark);
    Utf8Text::ToUtf16(pData + nMark, nCount - nMark, pOut);
    std::size_t i = 0;
    while (i < nUnits && pOut[i] != 0) ++i;
    for (; i <= nUnits; ++i) pOut[i] = 0;
}
