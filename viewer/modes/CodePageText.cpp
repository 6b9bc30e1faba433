#include "viewer/modes/CodePageText.h"

#include <new>

#include "viewer/modes/ShiftJis.h"
#include "viewer/modes/TextFind.h"

namespace {

WCHAR DecodeBytes(UINT nCodePage, DWORD dwFlags, const BYTE* p, int n) noexcept {
    WCHAR w[2] = {};
    const int nUnits = ::MultiByteToWideChar(nCodePage, dwFlags, reinterpret_cast<const char*>(p), n, w, 2);
    return nUnits == 1 ? w[0] : CodePageText::kReplacement;
}

}  // namespace

NeedleFit CodePageText::Encode(UINT nCodePage, const std::wstring& str, std::vector<uint8_t>& out) {
    if (str.empty()) return NeedleFit::Empty;
    if (str.size() > TextFind::kMaxNeedle) return NeedleFit::NotInEncoding;
    const int nChars = static_cast<int>(str.size());
    const DWORD dwFlags = nCodePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL bDefault = FALSE;
    BOOL* pDefault = nCodePage == CP_UTF8 ? nullptr : &bDefault;
    const int n = ::WideCharToMultiByte(nCodePage, dwFlags, str.data(), nChars, nullptr, 0, nullptr, pDefault);
    if (n <= 0 || bDefault) return NeedleFit::NotInEncoding;
    out.resize(static_cast<size_t>(n));
    if (::WideCharToMultiByte(nCodePage, dwFlags, str.data(), nChars, reinterpret_cast<char*>(out.data()), n,
                              nullptr, pDefault) != n ||
        bDefault)
        return NeedleFit::NotInEncoding;
    return NeedleFit::Ok;
}

CodePageText::CodePageText(UINT nCodePage) : m_nCodePage(nCodePage), m_bPairs(nCodePage == 932), m_shown(), m_copied() {
    for (UINT b = 0; b < 256; ++b) {
        const BYTE byte = static_cast<BYTE>(b);
        m_copied[b] = DecodeBytes(nCodePage, 0, &byte, 1);
        m_shown[b] = m_copied[b];
        if (nCodePage == 437 && b != '\t' && b != '\r' && b != '\n' && (b < 0x20 || b == 0x7F))
            m_shown[b] = DecodeBytes(nCodePage, MB_USEGLYPHCHARS, &byte, 1);
        if (m_bPairs && ShiftJis::IsLead(byte)) m_shown[b] = m_copied[b] = kReplacement;  // a lead alone
    }
}

void CodePageText::FillPairs(BYTE lead) const noexcept {
    if (!m_pairs) {
        m_pairs.reset(new (std::nothrow) WCHAR[65536]());
        if (!m_pairs) return;
    }
    WCHAR* pRow = m_pairs.get() + (static_cast<UINT>(lead) << 8);
    for (UINT t = 0; t < 256; ++t) {
        const BYTE pair[2] = {lead, static_cast<BYTE>(t)};
        pRow[t] = ShiftJis::IsTrail(pair[1]) ? DecodeBytes(m_nCodePage, 0, pair, 2) : kReplacement;
        if (pRow[t] == 0) pRow[t] = kReplacement;
    }
}

WCHAR CodePageText::Pair(BYTE lead, BYTE trail) const noexcept {
    const UINT i = (static_cast<UINT>(lead) << 8) | trail;
    if (!m_pairs || m_pairs[i] == 0) FillPairs(lead);
    return m_pairs ? m_pairs[i] : kReplacement;
}

UINT CodePageText::Step(const BYTE* p, const BYTE* pEnd, UINT* pch) const noexcept {
    if (m_bPairs && pEnd - p >= 2 && ShiftJis::IsLead(p[0]) && ShiftJis::IsTrail(p[1])) {
        *pch = Pair(p[0], p[1]);
        return 2;
    }
    *pch = m_shown[*p];
    return 1;
}

int CodePageText::Decode(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) const noexcept {
    int n = 0;
    for (UINT i = 0; i < nBytes && n < nMax;) {
        UINT ch = 0;
        const UINT nChar = Step(p + i, p + nBytes, &ch);
        pOut[n] = static_cast<WCHAR>(ch);
        if (pCharStart) pCharStart[n] = static_cast<WORD>(i);
        ++n;
        i += nChar;
    }
    return n;
}

size_t CodePageText::CopyLength(const BYTE* p, size_t nBytes) const noexcept {
    if (!m_bPairs) return nBytes;
    size_t n = 0;
    for (size_t i = 0; i < nBytes; ++n)
        i += nBytes - i >= 2 && ShiftJis::IsLead(p[i]) && ShiftJis::IsTrail(p[i + 1]) ? 2 : 1;
    return n;
}

void CodePageText::CopyTo(const BYTE* p, size_t nBytes, WCHAR* pOut) const noexcept {
    for (size_t i = 0; i < nBytes;) {
        if (m_bPairs && nBytes - i >= 2 && ShiftJis::IsLead(p[i]) && ShiftJis::IsTrail(p[i + 1])) {
            *pOut++ = Pair(p[i], p[i + 1]);
            i += 2;
        } else {
            *pOut++ = m_copied[p[i]];
            ++i;
        }
    }
}
