#include "viewer/modes/TextFind.h"

#include <cstdint>
#include <cstring>

#include "viewer/modes/FindSource.h"
#include "viewer/modes/WideScan.h"

namespace {

uint16_t Unit(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

TextFind::TextFind(const FindNeedle& needle, int64_t nFileSize, int64_t nFrom, bool bForward)
    : m_needle(needle.bytes),
      m_nUnit(needle.nUnit == 2 ? 2 : 1),
      m_fold(needle.fold),
      m_pByteFold(needle.pByteFold),
      m_pUnitFold(needle.pUnitFold),
      m_bForward(bForward),
      m_state(State::NotFound),
      m_nFirst(0),
      m_nLast(-1),
      m_nBegin(0),
      m_nMatch(-1),
      m_bAnchorChosen(false),
      m_nAnchor(0),
      m_nAnchorCount(0),
      m_anchor{0, 0} {
    if ((m_fold == FindNeedle::Fold::ByteTable && !m_pByteFold) ||
        (m_fold == FindNeedle::Fold::UnitTable && (!m_pUnitFold || m_nUnit != 2)))
        m_fold = FindNeedle::Fold::None;
    const int64_t m = static_cast<int64_t>(m_needle.size());
    if (m == 0 || m > kMaxNeedle || m % m_nUnit != 0 || nFileSize < m) return;
    if (nFrom < 0) nFrom = 0;
    if (nFrom > nFileSize) nFrom = nFileSize;

    if (m_fold == FindNeedle::Fold::ByteTable && needle.exact.size() == m_needle.size()) m_exact = needle.exact;
    m_folded.resize(m_needle.size());
    for (size_t k = 0; k < m_needle.size(); ++k) {
        if (m_fold == FindNeedle::Fold::UnitTable) {
            if (k % 2 == 0) {
                const uint16_t u = m_pUnitFold[Unit(&m_needle[k])];
                m_folded[k] = static_cast<uint8_t>(u);
                m_folded[k + 1] = static_cast<uint8_t>(u >> 8);
            }
        } else {
            m_folded[k] = IsExact(k) ? m_needle[k] : FoldAt(k ? m_needle[k - 1] : 0, m_needle[k]);
        }
    }

    const int64_t nTop = (nFileSize - m) / m_nUnit * m_nUnit;  // the last start the file has
    if (bForward) {
        m_nFirst = (nFrom + m_nUnit - 1) / m_nUnit * m_nUnit;
        m_nLast = nTop;
        m_nBegin = m_nFirst;
        if (m_nFirst <= m_nLast) m_state = State::Running;
    } else {
        m_nFirst = 0;
        m_nLast = nFrom - m < 0 ? -1 : (nFrom - m) / m_nUnit * m_nUnit;
        m_nBegin = m_nLast;
        if (m_nLast >= 0) m_state = State::Running;
    }
}

uint8_t TextFind::FoldAt(uint8_t nBefore, uint8_t b) const {
    switch (m_fold) {
    case FindNeedle::Fold::ByteTable:
        return m_pByteFold[b];
    case FindNeedle::Fold::Utf8Latin1:
        if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b + 0x20);
        if (nBefore == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97) return static_cast<uint8_t>(b + 0x20);
        return b;
    default:
        return b;
    }
}

bool TextFind::MatchesAt(const uint8_t* p, uint8_t nBefore) const {
    const size_t m = m_needle.size();
    switch (m_fold) {
    case FindNeedle::Fold::None:
        return std::memcmp(p, m_needle.data(), m) == 0;
    case FindNeedle::Fold::UnitTable:
        for (size_t k = 0; k < m; k += 2)
            if (m_pUnitFold[Unit(p + k)] != Unit(&m_folded[k])) return false;
        return true;
    case FindNeedle::Fold::Utf8Latin1:
        // The first byte folds after the file's byte before it, for the needle as for the
        // file; past it, equal folds mean the bytes before are both C3 or neither.
        if (FoldAt(nBefore, p[0]) != FoldAt(nBefore, m_needle[0])) return false;
        for (size_t k = 1; k < m; ++k)
            if (FoldAt(p[k - 1], p[k]) != m_folded[k]) return false;
        return true;
    default:
        if (!m_exact.empty()) {
            for (size_t k = 0; k < m; ++k)
                if ((m_exact[k] ? p[k] : m_pByteFold[p[k]]) != m_folded[k]) return false;
            return true;
        }
        for (size_t k = 0; k < m; ++k)
            if (m_pByteFold[p[k]] != m_folded[k]) return false;
        return true;
    }
}

unsigned TextFind::ValuesAt(size_t k, uint16_t* pValues) const {
    unsigned n = 0;
    auto add = [&n, pValues](unsigned v) {
        if (n < 2) pValues[n] = static_cast<uint16_t>(v);
        ++n;
    };
    if (m_nUnit == 2) {
        const uint16_t u = Unit(&m_needle[k]);
        if (m_fold == FindNeedle::Fold::None) {
            add(u);
        } else if (m_fold == FindNeedle::Fold::UnitTable) {
            for (unsigned v = 0; v < 0x10000 && n <= 2; ++v)
                if (m_pUnitFold[v] == m_pUnitFold[u]) add(v);
        } else {
            return 3;  // bytes folded one by one: too many units to look for
        }
    } else {
        const uint8_t b = m_needle[k];
        switch (m_fold) {
        case FindNeedle::Fold::ByteTable:
            if (IsExact(k)) {
                add(b);
                break;
            }
            for (unsigned v = 0; v < 0x100 && n <= 2; ++v)
                if (m_pByteFold[v] == m_pByteFold[b]) add(v);
            break;
        case FindNeedle::Fold::Utf8Latin1:
            // A byte below 0x80 folds alone and a lead byte never; a continuation byte folds by
            // the byte before it, which the needle holds past its first byte.
            if (b < 0x80) {
                for (unsigned v = 0; v < 0x80 && n <= 2; ++v)
                    if (FoldAt(0, static_cast<uint8_t>(v)) == FoldAt(0, b)) add(v);
            } else if (b >= 0xC0) {
                add(b);
            } else if (k > 0) {
                const uint8_t f = m_folded[k];
                add(f);
                if (f >= 0xA0 && f <= 0xBE && f != 0xB7) add(f - 0x20u);
            } else {
                return 3;
            }
            break;
        default:
            add(b);
            break;
        }
    }
    if (n == 1) pValues[1] = pValues[0];
    return n;
}

// The needle's unit that is rarest in a sample of the file, among those with at most two values.
void TextFind::ChooseAnchor(const uint8_t* p, uint32_t nBytes) {
    m_bAnchorChosen = true;
    m_nAnchorCount = 0;
    constexpr uint32_t kSample = 256 * 1024;
    constexpr size_t kPlaces = 32;  // the needle's first units: enough to find a rare one
    if (nBytes > kSample) nBytes = kSample;
    // Units are counted in 4096 buckets: a shared bucket only makes a unit look commoner.
    uint32_t counts[4096] = {};
    auto bucket = [this](unsigned v) { return m_nUnit == 2 ? (v ^ (v >> 12)) & 0xFFF : v; };
    for (uint32_t i = 0; i + m_nUnit <= nBytes; i += m_nUnit) ++counts[bucket(m_nUnit == 2 ? Unit(p + i) : p[i])];
    uint64_t nBest = UINT64_MAX;
    for (size_t k = 0; k < m_needle.size() && k < kPlaces * m_nUnit; k += m_nUnit) {
        uint16_t v[2];
        const unsigned n = ValuesAt(k, v);
        if (n == 0 || n > 2) continue;
        const uint64_t nCost = uint64_t{counts[bucket(v[0])]} + (v[1] != v[0] ? counts[bucket(v[1])] : 0);
        if (nCost >= nBest) continue;
        nBest = nCost;
        m_nAnchor = static_cast<uint32_t>(k);
        m_nAnchorCount = n;
        m_anchor[0] = v[0];
        m_anchor[1] = v[1];
    }
}

int64_t TextFind::ScanForward(const uint8_t* p, uint32_t nStarts, bool bHaveBefore) const {
    if (m_nAnchorCount) {
        // The anchor's places for the starts [p, p + nStarts); each one found is a start to try.
        const uint8_t* const pEnd = p + m_nAnchor + nStarts;
        for (const uint8_t* q = p + m_nAnchor;
             (q = WideScan::FindEither(q, pEnd, m_anchor[0], m_anchor[1], m_nUnit == 2)) != nullptr; q += m_nUnit) {
            const uint8_t* const pStart = q - m_nAnchor;
            const int64_t i = pStart - p;
            const uint8_t nBefore = i ? pStart[-1] : (bHaveBefore ? p[-1] : 0);
            if (MatchesAt(pStart, nBefore)) return i;
        }
        return -1;
    }
    for (uint32_t i = 0; i < nStarts; i += m_nUnit) {
        const uint8_t nBefore = i ? p[i - 1] : (bHaveBefore ? p[-1] : 0);
        if (MatchesAt(p + i, nBefore)) return i;
    }
    return -1;
}

int64_t TextFind::ScanBackward(const uint8_t* p, uint32_t nStarts, bool bHaveBefore) const {
    if (m_nAnchorCount) {
        // The anchor's places for the starts [p, p + nStarts), the last first.
        const uint8_t* const pLow = p + m_nAnchor;
        for (const uint8_t *pEnd = pLow + nStarts, *q;
             (q = WideScan::FindEitherLast(pLow, pEnd, m_anchor[0], m_anchor[1], m_nUnit == 2)) != nullptr; pEnd = q) {
            const uint8_t* const pStart = q - m_nAnchor;
            const int64_t i = pStart - p;
            const uint8_t nBefore = i ? pStart[-1] : (bHaveBefore ? p[-1] : 0);
            if (MatchesAt(pStart, nBefore)) return i;
        }
        return -1;
    }
    for (int64_t i = static_cast<int64_t>(nStarts) - m_nUnit; i >= 0; i -= m_nUnit) {
        const uint8_t nBefore = i ? p[i - 1] : (bHaveBefore ? p[-1] : 0);
        if (MatchesAt(p + i, nBefore)) return i;
    }
    return -1;
}

TextFind::State TextFind::Step(FindSource& source, uint32_t nSliceBytes) {
    if (m_state != State::Running) return m_state;
    const uint32_t nSlice = nSliceBytes < m_nUnit ? m_nUnit : nSliceBytes / m_nUnit * m_nUnit;
    const int64_t m = static_cast<int64_t>(m_needle.size());
    const int64_t nLo = m_bForward ? m_nFirst
                                   : (m_nLast - m_nFirst + m_nUnit > nSlice ? m_nLast + m_nUnit - nSlice : m_nFirst);
    const int64_t nHi = m_bForward ? (m_nLast - m_nFirst + m_nUnit > nSlice ? m_nFirst + nSlice - m_nUnit : m_nLast)
                                   : m_nLast;
    const uint32_t nStarts = static_cast<uint32_t>(nHi - nLo + m_nUnit);
    const bool bBefore = m_fold == FindNeedle::Fold::Utf8Latin1 && nLo > 0;
    const int64_t nRead = nLo - (bBefore ? 1 : 0);
    const uint8_t* p = source.Bytes(nRead, static_cast<uint32_t>(nHi + m - nRead));
    if (!p) return m_state = State::ReadFailed;
    p += nLo - nRead;
    if (!m_bAnchorChosen) ChooseAnchor(p, nStarts);

    const int64_t i = m_bForward ? ScanForward(p, nStarts, bBefore) : ScanBackward(p, nStarts, bBefore);
    if (i >= 0) {
        m_nMatch = nLo + i;
        return m_state = State::Found;
    }
    if (m_bForward) {
        m_nFirst = nHi + m_nUnit;
        if (m_nFirst > m_nLast) m_state = State::NotFound;
    } else {
        m_nLast = nLo - m_nUnit;
        if (m_nLast < m_nFirst) m_state = State::NotFound;
    }
    return m_state;
}

int TextFind::Percent() const {
    if (m_state != State::Running) return 100;
    const int64_t nAll = m_bForward ? m_nLast - m_nBegin + 1 : m_nBegin + 1;
    const int64_t nDone = m_bForward ? m_nFirst - m_nBegin : m_nBegin - m_nLast;
    if (nAll <= 0) return 100;
    return static_cast<int>(100.0 * static_cast<double>(nDone) / static_cast<double>(nAll));
}
