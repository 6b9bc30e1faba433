#include "patcher/ips/IpsApplier.h"

#include "patcher/ips/ImageHeap.h"

#include <cstring>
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

}  // namespace

IpsResult IpsApplier::Apply(IpsSource& source, RomImage& image, IpsLog* pLog) {
    RecordBuffer rec;
    if (!rec.Init(kInitialRecordCapacity)) return IpsResult::OutOfMemory;
    bool bNoMemory = false;
    auto fail = [&bNoMemory] { return bNoMemory ? IpsResult::OutOfMemory : IpsResult::ParseError; };

    if (!Next(source, rec, kHeaderSize, &bNoMemory)) return fail();

    for (;;) {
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
            if (count) std::memset(image.Data() + offset, b[2], count);
            continue;
        }

        const uint8_t* data = Next(source, rec, size, &bNoMemory);
        if (!data) return fail();
        if (!image.GrowToWrite(offset, offset + size)) return IpsResult::OutOfMemory;
        if (pLog) pLog->OnRecord(offset, data, size);
        std::memcpy(image.Data() + offset, data, size);
    }
}
