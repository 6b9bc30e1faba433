#include "viewer/modes/ClipboardText.h"

#include <cstring>

namespace {

std::uint16_t UnitAt(const unsigned char* p, std::size_t i) {
    return static_cast<std::uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
}

}  // namespace

void ClipboardText::FillAnsi(char* pOut, const char* pData, std::size_t nCount) {
    std::size_t i = 0;
    for (; i < nCount && pData[i] != '\0'; ++i) pOut[i] = pData[i];
    std::memset(pOut + i, 0, AnsiSize(nCount) - i);
}

std::size_t ClipboardText::UnicodeUnits(std::size_t nBytes, const unsigned char* pData, bool bSignature) {
    const std::size_t nUnits = nBytes / 2;
    return nUnits > 0 && bSignature && UnitAt(pData, 0) == 0xFEFF ? nUnits - 1 : nUnits;
}

void ClipboardText::FillUnicode(std::uint16_t* pOut, const unsigned char* pData, std::size_t nBytes,
                                bool bSignature) {
    const std::size_t nUnits = nBytes / 2;
    const std::size_t nFirst = nUnits - UnicodeUnits(nBytes, pData, bSignature);
    std::size_t n = 0;
    for (std::size_t i = nFirst; i < nUnits; ++i, ++n) {
        const std::uint16_t w = UnitAt(pData, i);
        if (w == 0) break;
        pOut[n] = w;
    }
    std::memset(pOut + n, 0, (nUnits - nFirst - n + 1) * sizeof(std::uint16_t));
}

void ClipboardText::ToUnitGrid(long long* pnFirst, long long* pnCount, long long nFileSize) {
    long long nFirst = *pnFirst, nEnd = *pnFirst + *pnCount;
    nFirst -= nFirst % 2;
    nEnd += nEnd % 2;
    const long long nLastEnd = nFileSize - nFileSize % 2;
    if (nEnd > nLastEnd) nEnd = nLastEnd;
    *pnFirst = nFirst;
    *pnCount = nEnd > nFirst ? nEnd - nFirst : 0;
}
