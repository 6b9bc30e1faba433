#include "viewer/modes/CodePageText.h"

#include "viewer/modes/TextFind.h"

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
