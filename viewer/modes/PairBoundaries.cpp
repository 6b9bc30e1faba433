#include "viewer/modes/PairBoundaries.h"

#include "viewer/modes/FindSource.h"
#include "viewer/modes/ShiftJis.h"

namespace {
constexpr int64_t kBackChunk = 64;
}  // namespace

bool PairBoundaries::StartsCharacter(FindSource& source, int64_t nAt, int64_t nFileSize) {
    if (nAt <= 0 || nAt >= nFileSize) return true;
    const uint8_t* pAt = source.Bytes(nAt, 1);
    if (!pAt) return true;
    const bool bTrail = ShiftJis::IsTrail(*pAt);
    int64_t nLeads = 0;
    for (int64_t nEnd = nAt; nEnd > 0;) {
        const int64_t nFirst = nEnd > kBackChunk ? nEnd - kBackChunk : 0;
        const uint8_t* p = source.Bytes(nFirst, static_cast<uint32_t>(nEnd - nFirst));
        if (!p) return true;
        int64_t k = nEnd - nFirst;
        while (k > 0 && ShiftJis::IsLead(p[k - 1])) --k;
        nLeads += nEnd - nFirst - k;
        if (k > 0) break;
        nEnd = nFirst;
    }
    return (nLeads & 1) == 0 || !bTrail;
}

bool PairBoundaries::Hold(FindSource& source, int64_t nOffset, int64_t nLength, int64_t nFileSize) {
    if (nOffset < 0 || nLength < 0) return true;
    return StartsCharacter(source, nOffset, nFileSize) && StartsCharacter(source, nOffset + nLength, nFileSize);
}
