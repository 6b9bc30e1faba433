// The find's core against a plain search over the whole buffer: for any file, needle, fold,
// unit, direction, start and slice size the same match (or none), progress that never goes
// back, and every read inside the file and no longer than a slice and the needle. Each read
// is an exact-size copy, so a look past it is a sanitizer fault.
//
// Input: options byte (bits 0-1 fold, bit 2 two-byte units, bit 3 backward), needle length
// (1..32), slice size (2 bytes, 1..1024), start (2 bytes, modulo the file size + 1), then the
// needle and the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/FindSource.h"
#include "viewer/modes/TextFind.h"

namespace {

using Fold = FindNeedle::Fold;

[[noreturn]] void Fail(const char* what, long long a, long long b) {
    std::fprintf(stderr, "fuzz_text_find: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

struct Tables {
    uint8_t bytes[256];
    std::vector<uint16_t> units = std::vector<uint16_t>(65536);
    Tables() {
        // Letters in several ranges, and one fold across ranges, as a code page's table has.
        for (int b = 0; b < 256; ++b) bytes[b] = static_cast<uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
        for (int b = 0xC0; b <= 0xDE; ++b) bytes[b] = static_cast<uint8_t>(b + 32);
        bytes[0x8A] = 0x9A;
        for (unsigned u = 0; u < 65536; ++u) units[u] = static_cast<uint16_t>(u);
        for (unsigned u = 'A'; u <= 'Z'; ++u) units[u] = static_cast<uint16_t>(u + 32);
        for (unsigned u = 0x391; u <= 0x3A9; ++u) units[u] = static_cast<uint16_t>(u + 32);
        units[0x100] = 0x101;
    }
};

uint8_t Utf8Fold(uint8_t nBefore, uint8_t b) {
    if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b + 32);
    if (nBefore == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97) return static_cast<uint8_t>(b + 32);
    return b;
}

bool ReferenceAt(const std::vector<uint8_t>& f, size_t p, const std::vector<uint8_t>& n, Fold fold,
                 const Tables& t) {
    for (size_t k = 0; k < n.size(); ++k) {
        const uint8_t a = f[p + k], b = n[k];
        switch (fold) {
        case Fold::None:
            if (a != b) return false;
            break;
        case Fold::ByteTable:
            if (t.bytes[a] != t.bytes[b]) return false;
            break;
        case Fold::UnitTable:
            if (k % 2 == 0 &&
                t.units[a | f[p + k + 1] << 8] != t.units[b | n[k + 1] << 8])
                return false;
            break;
        case Fold::Utf8Latin1: {
            const uint8_t c = p + k ? f[p + k - 1] : 0;
            if (Utf8Fold(c, a) != Utf8Fold(c, b)) return false;
            break;
        }
        }
    }
    return true;
}

class CopySource : public FindSource {
public:
    CopySource(const std::vector<uint8_t>& file, uint32_t nMax) : m_file(file), m_nMax(nMax) {}
    const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) override {
        if (nOffset < 0 || nLength == 0 || nOffset + nLength > static_cast<int64_t>(m_file.size()))
            Fail("a read outside the file", nOffset, nLength);
        if (nLength > m_nMax) Fail("a read longer than a slice and the needle", nLength, m_nMax);
        m_copy.reset(new uint8_t[nLength]);
        std::memcpy(m_copy.get(), m_file.data() + nOffset, nLength);
        return m_copy.get();
    }

private:
    const std::vector<uint8_t>& m_file;
    uint32_t m_nMax;
    std::unique_ptr<uint8_t[]> m_copy;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Tables tables;
    if (size < 6) return 0;
    const Fold fold = static_cast<Fold>(data[0] & 3);
    const unsigned nUnit = data[0] & 4 ? 2 : 1;
    const bool bForward = !(data[0] & 8);
    size_t m = data[1] % 32 + 1;
    if (nUnit == 2) m = (m + 1) / 2 * 2;
    const uint32_t nSlice = static_cast<uint32_t>((data[2] | data[3] << 8) % 1024 + 1);
    const unsigned nFromIn = data[4] | data[5] << 8;
    if (size < 6 + m) return 0;
    FindNeedle needle;
    needle.bytes.assign(data + 6, data + 6 + m);
    needle.nUnit = nUnit;
    needle.fold = fold;
    needle.pByteFold = tables.bytes;
    needle.pUnitFold = tables.units.data();
    const std::vector<uint8_t> file(data + 6 + m, data + size);
    const int64_t nSize = static_cast<int64_t>(file.size());
    const int64_t nFrom = nFromIn % (nSize + 1);

    // The plain search; a unit table folds two-byte units only.
    const Fold refFold = fold == Fold::UnitTable && nUnit != 2 ? Fold::None : fold;
    int64_t nWant = -1;
    for (int64_t p = 0; p + static_cast<int64_t>(m) <= nSize; p += nUnit) {
        if (bForward ? p < nFrom : p + static_cast<int64_t>(m) > nFrom) continue;
        if (!ReferenceAt(file, static_cast<size_t>(p), needle.bytes, refFold, tables)) continue;
        nWant = p;
        if (bForward) break;
    }

    TextFind find(needle, nSize, nFrom, bForward);
    const uint32_t nSliceUsed = nSlice < nUnit ? nUnit : nSlice / nUnit * nUnit;
    CopySource source(file, nSliceUsed + static_cast<uint32_t>(m));
    int nPercent = 0;
    TextFind::State s;
    while ((s = find.Step(source, nSlice)) == TextFind::State::Running) {
        const int n = find.Percent();
        if (n < nPercent || n > 100) Fail("progress that goes back or past the end", nPercent, n);
        nPercent = n;
    }
    if (s == TextFind::State::ReadFailed) Fail("a read failure from a source that never fails", 0, 0);
    const int64_t nGot = s == TextFind::State::Found ? find.MatchOffset() : -1;
    if (nGot != nWant) Fail("a match where the plain search has another", nGot, nWant);
    return 0;
}
