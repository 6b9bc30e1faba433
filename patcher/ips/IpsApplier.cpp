#include "patcher/ips/IpsApplier.h"

#include "patcher/ips/ByteCopy.h"
#include "patcher/ips/CpuFeatures.h"
#include "patcher/ips/ImageHeap.h"

#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const noexcept { ImageHeap::Free(p); }
};

// One reusable buffer for the fields and the data of the current record.
class RecordBuffer {
public:
    bool Init(uint32_t nCapacity) {
        m_p.reset(static_cast<uint8_t*>(ImageHeap::Allocate(nCapacity)));
        m_nCapacity = m_p ? nCapacity : 0;
        return m_p != nullptr;
    }
    // Grows to exactly nSize; never shrinks.
    bool Reserve(uint32_t nSize) {
        if (nSize <= m_nCapacity) return true;
        void* p = ImageHeap::Reallocate(m_p.get(), nSize);
        if (!p) return false;
        m_p.release();
        m_p.reset(static_cast<uint8_t*>(p));
        m_nCapacity = nSize;
        return true;
    }
    uint8_t* Get() const noexcept { return m_p.get(); }

private:
    std::unique_ptr<uint8_t, FreeDeleter> m_p;
    uint32_t m_nCapacity = 0;
};

// The next n bytes of the patch: in place when the source holds them in one piece, else read
// into the record buffer (grown to n when needed). NULL when the patch ends first; *pbNoMemory
// tells the record buffer could not grow.
const uint8_t* Next(IpsSource& src, RecordBuffer& rec, uint32_t n, bool* pbNoMemory) {
    if (const uint8_t* p = src.TakeBuffered(n)) return p;
    if (!rec.Reserve(n)) {
        *pbNoMemory = true;
        return nullptr;
    }
    return src.Read(rec.Get(), n) == n ? rec.Get() : nullptr;
}

// Small records land at random places in a large image, each a cache and TLB miss. The places
// of the next records the source already holds are fetched into the cache while the current
// ones are applied. It only reads the source's bytes; what it misreads costs a wasted fetch.
class LookAhead {
public:
    static constexpr unsigned kDepth = 16;
    static constexpr uint32_t kSpan = 256;

    // At the start of a record.
    void Before(IpsSource& src, const RomImage& image) {
        if (!m_bEnabled) return;
        size_t n = 0;
        const uint8_t* p = src.PeekBuffered(&n);
        if (!p || m_nGap > n) {
            m_nGap = 0;
            m_nAhead = 0;
            return;
        }
        m_nGap = Walk(p, n, m_nGap, &m_nAhead, image.Data(), image.Size());
    }
    // After a record of nBytes in the patch.
    void Consumed(size_t nBytes) {
        if (m_nGap >= nBytes) {
            m_nGap -= nBytes;
            if (m_nAhead) --m_nAhead;
        } else {
            m_nGap = 0;
            m_nAhead = 0;
        }
    }

private:
#if defined(__i386__) || defined(__x86_64__)
    __attribute__((target("sse"), noinline)) static size_t Walk(const uint8_t* p, size_t n, size_t gap,
                                                                unsigned* pnAhead, const uint8_t* image,
                                                                uint32_t nImage) {
        while (*pnAhead < kDepth && n - gap >= 5) {
            const uint8_t* q = p + gap;
            if (q[0] == 'E' && q[1] == 'O' && q[2] == 'F') break;
            const uint32_t offset = (uint32_t{q[0]} << 16) | (uint32_t{q[1]} << 8) | q[2];
            const uint32_t size = (uint32_t{q[3]} << 8) | q[4];
            const size_t len = size ? 5 + size : 8;
            if (offset < nImage) {
                // Every cache line a short record or run touches; long ones stream by themselves.
                const uint32_t count = size ? size : (gap + 7 <= n ? (uint32_t{q[5]} << 8) | q[6] : 1);
                const uint32_t last = offset + (count == 0 ? 1 : count < kSpan ? count : kSpan) - 1;
                const uint32_t end = last < nImage ? last : nImage - 1;
                for (uint32_t at = offset; at <= end; at += 64) __builtin_prefetch(image + at, 1);
                __builtin_prefetch(image + end, 1);
            }
            gap += len;
            ++*pnAhead;
            if (gap > n) break;
        }
        return gap;
    }
    bool m_bEnabled = CpuFeatures::HasSse2();
#else
    static size_t Walk(const uint8_t*, size_t, size_t gap, unsigned*, const uint8_t*, uint32_t) { return gap; }
    bool m_bEnabled = false;
#endif
    size_t m_nGap = 0;  // from the current place to the first record not yet fetched
    unsigned m_nAhead = 0;
};

}  // namespace

IpsResult IpsApplier::Apply(IpsSource& source, RomImage& image, IpsLog* pLog) {
    RecordBuffer rec;
    if (!rec.Init(kInitialRecordCapacity)) return IpsResult::OutOfMemory;
    bool bNoMemory = false;
    auto fail = [&bNoMemory] { return bNoMemory ? IpsResult::OutOfMemory : IpsResult::ParseError; };

    if (!Next(source, rec, kHeaderSize, &bNoMemory)) return fail();

    LookAhead ahead;
    for (;;) {
        ahead.Before(source, image);
        const uint8_t* b = Next(source, rec, 3, &bNoMemory);
        if (!b) return fail();
        if (b[0] == 'E' && b[1] == 'O' && b[2] == 'F') return IpsResult::Applied;
        const uint32_t offset = (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];

        if (!(b = Next(source, rec, 2, &bNoMemory))) return fail();
        const uint32_t size = (uint32_t{b[0]} << 8) | b[1];

        if (size == 0) {
            if (!(b = Next(source, rec, 3, &bNoMemory))) return fail();
            const uint32_t count = (uint32_t{b[0]} << 8) | b[1];
            // offset < 2^24 and count < 2^16: the sum cannot overflow.
            if (!image.GrowToWrite(offset, offset + count)) return IpsResult::OutOfMemory;
            ByteCopy::Fill(image.Data() + offset, b[2], count);
            ahead.Consumed(8);
            continue;
        }

        const uint8_t* data = Next(source, rec, size, &bNoMemory);
        if (!data) return fail();
        if (!image.GrowToWrite(offset, offset + size)) return IpsResult::OutOfMemory;
        if (pLog) pLog->OnRecord(offset, data, size);
        ByteCopy::Copy(image.Data() + offset, data, size);
        ahead.Consumed(5 + size);
    }
}
