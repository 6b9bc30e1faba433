#include "patcher/engine/IpsApplier.h"

#include "patcher/engine/ByteCopy.h"
#include "patcher/engine/CpuFeatures.h"
#include "patcher/engine/ImageHeap.h"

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

// The next n bytes of the patch, read into the record buffer (grown to n when needed). NULL
// when the patch ends first; *pbNoMemory tells the record buffer could not grow.
const uint8_t* Next(IpsSource& src, RecordBuffer& rec, uint32_t n, bool* pbNoMemory) {
    if (!rec.Reserve(n)) {
        *pbNoMemory = true;
        return nullptr;
    }
    return src.Read(rec.Get(), n) == n ? rec.Get() : nullptr;
}

// Small records land at random places in a large image, each a cache and TLB miss: the
// places of the records ahead are fetched into the cache while the current ones are applied.
#if defined(__i386__) || defined(__x86_64__)
__attribute__((target("sse"), noinline)) void FetchAhead(const uint8_t* image, uint32_t nFirst, uint32_t nLast) {
    for (uint32_t at = nFirst; at < nLast; at += 64) __builtin_prefetch(image + at, 1);
    __builtin_prefetch(image + nLast, 1);
}
#endif

// offset < 2^24 and count, size < 2^16: the sums cannot overflow. False when the image cannot grow.
bool ApplyRun(RomImage& image, uint32_t offset, uint32_t count, uint8_t value) {
    if (!image.GrowToWrite(offset, offset + count)) return false;
    ByteCopy::Fill(image.Data() + offset, value, count);
    return true;
}

bool ApplyPlain(RomImage& image, IpsLog* pLog, uint32_t offset, const uint8_t* data, uint32_t size) {
    if (!image.GrowToWrite(offset, offset + size)) return false;
    // The copy first: its store into the image waits on memory, the log's work overlaps it.
    ByteCopy::Copy(image.Data() + offset, data, size);
    if (pLog) pLog->OnRecord(offset, data, size);
    return true;
}

enum class HeldEnd { NeedMore, EndMarker, OutOfMemory };

// Applies the records that lie whole in [*pp, end), straight from those bytes, and leaves *pp
// after the last one applied.
HeldEnd ApplyHeld(const uint8_t** pp, const uint8_t* end, RomImage& image, IpsLog* pLog, bool bFetchAhead) {
    constexpr unsigned kDepth = 16;   // records fetched ahead
    constexpr uint32_t kSpan = 256;   // bytes of a record fetched; longer ones stream by themselves
    const uint8_t* p = *pp;
    const uint8_t* ahead = p;  // the first record not yet fetched
    unsigned nAhead = 0;
    HeldEnd result = HeldEnd::NeedMore;
    for (;;) {
#if defined(__i386__) || defined(__x86_64__)
        for (; bFetchAhead && nAhead < kDepth && end - ahead >= 8; ++nAhead) {
            if (ahead[0] == 'E' && ahead[1] == 'O' && ahead[2] == 'F') break;
            const uint32_t offset = (uint32_t{ahead[0]} << 16) | (uint32_t{ahead[1]} << 8) | ahead[2];
            const uint32_t size = (uint32_t{ahead[3]} << 8) | ahead[4];
            const uint32_t count = size ? size : (uint32_t{ahead[5]} << 8) | ahead[6];
            if (offset < image.Size() && count) {
                const uint32_t last = offset + (count < kSpan ? count : kSpan) - 1;
                FetchAhead(image.Data(), offset, last < image.Size() ? last : image.Size() - 1);
            }
            if (static_cast<size_t>(end - ahead) < (size ? 5u + size : 8u)) break;
            ahead += size ? 5 + size : 8;
        }
#else
        (void)bFetchAhead;
#endif
        if (end - p < 3) break;
        if (p[0] == 'E' && p[1] == 'O' && p[2] == 'F') {
            p += 3;
            result = HeldEnd::EndMarker;
            break;
        }
        if (end - p < 5) break;
        const uint32_t offset = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        const uint32_t size = (uint32_t{p[3]} << 8) | p[4];
        if (size == 0) {
            if (end - p < 8) break;
            if (!ApplyRun(image, offset, (uint32_t{p[5]} << 8) | p[6], p[7])) {
                result = HeldEnd::OutOfMemory;
                break;
            }
            p += 8;
        } else {
            if (static_cast<size_t>(end - p) < 5u + size) break;
            if (!ApplyPlain(image, pLog, offset, p + 5, size)) {
                result = HeldEnd::OutOfMemory;
                break;
            }
            p += 5 + size;
        }
        if (nAhead) --nAhead;
        if (ahead < p) {
            ahead = p;
            nAhead = 0;
        }
    }
    *pp = p;
    return result;
}

// After the end marker: three bytes, and nothing after them, cut the image.
IpsResult ApplyTrailer(IpsSource& source, RomImage& image) {
    uint8_t b[4];
    if (source.Read(b, sizeof b) == 3) image.Truncate((uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2]);
    return IpsResult::Applied;
}

}  // namespace

IpsResult IpsApplier::Apply(IpsSource& source, RomImage& image, IpsLog* pLog) {
    RecordBuffer rec;
    if (!rec.Init(kInitialRecordCapacity)) return IpsResult::OutOfMemory;
    bool bNoMemory = false;
    auto fail = [&bNoMemory] { return bNoMemory ? IpsResult::OutOfMemory : IpsResult::ParseError; };

    if (!Next(source, rec, kHeaderSize, &bNoMemory)) return fail();

    const bool bFetchAhead = CpuFeatures::HasSse2();
    for (;;) {
        // The records the source holds whole, straight from its bytes; then one record read
        // into the record buffer (it lies across the end of what is held, or the source holds
        // nothing), which has the source read on.
        size_t nHeld = 0;
        if (const uint8_t* pHeld = source.PeekBuffered(&nHeld)) {
            const uint8_t* p = pHeld;
            const HeldEnd end = ApplyHeld(&p, pHeld + nHeld, image, pLog, bFetchAhead);
            source.Skip(static_cast<size_t>(p - pHeld));
            if (end == HeldEnd::EndMarker) return ApplyTrailer(source, image);
            if (end == HeldEnd::OutOfMemory) return IpsResult::OutOfMemory;
        }

        const uint8_t* b = Next(source, rec, 3, &bNoMemory);
        if (!b) return fail();
        if (b[0] == 'E' && b[1] == 'O' && b[2] == 'F') return ApplyTrailer(source, image);
        const uint32_t offset = (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];

        if (!(b = Next(source, rec, 2, &bNoMemory))) return fail();
        const uint32_t size = (uint32_t{b[0]} << 8) | b[1];

        if (size == 0) {
            if (!(b = Next(source, rec, 3, &bNoMemory))) return fail();
            if (!ApplyRun(image, offset, (uint32_t{b[0]} << 8) | b[1], b[2])) return IpsResult::OutOfMemory;
            continue;
        }

        const uint8_t* data = Next(source, rec, size, &bNoMemory);
        if (!data) return fail();
        if (!ApplyPlain(image, pLog, offset, data, size)) return IpsResult::OutOfMemory;
    }
}
