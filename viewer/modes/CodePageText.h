#pragma once
// Text in one code page as the view shows and copies it: each byte, or each double-byte pair
// of a code page that has them (932), is one character. Shown, DOS 437's control bytes are
// the glyphs its screens drew (smileys, arrows), a tab stays a tab; copied, they stay the
// control characters they are. A find's text goes the other way, through the system's
// conversion.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewer/modes/CViewMode.h"

class CodePageText {
public:
    static constexpr WCHAR kReplacement = 0xFFFD;

    // Empty for no text; NotInEncoding for a character the code page lacks (no best fit), or
    // more bytes than a needle holds.
    static NeedleFit Encode(UINT nCodePage, const std::wstring& str, std::vector<uint8_t>& out);

    explicit CodePageText(UINT nCodePage);
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    UINT CodePage() const noexcept { return m_nCodePage; }
    bool HasPairs() const noexcept { return m_bPairs; }
    // Bytes of the character at p (1 or 2, never past pEnd) and its code point as shown.
    UINT Step(const BYTE* p, const BYTE* pEnd, UINT* pch) const noexcept;
    // Decodes nBytes into at most nMax units as shown; pCharStart[k] is the byte offset of unit
    // k's character. Answers the units written.
    int Decode(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) const noexcept;
    // The units nBytes copy to, and the copy itself (control bytes as controls).
    size_t CopyLength(const BYTE* p, size_t nBytes) const noexcept;
    void CopyTo(const BYTE* p, size_t nBytes, WCHAR* pOut) const noexcept;

private:
    WCHAR Pair(BYTE lead, BYTE trail) const noexcept;
    void FillPairs(BYTE lead) const noexcept;

    UINT m_nCodePage;
    bool m_bPairs;
    WCHAR m_shown[256];
    WCHAR m_copied[256];
    // Double-byte pairs, decoded a lead byte at a time when first met (0: not decoded yet).
    mutable std::unique_ptr<WCHAR[]> m_pairs;
};
