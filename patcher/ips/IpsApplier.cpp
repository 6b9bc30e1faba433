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

bool ReadExact(IpsSource& src, uint8_t* p, size_t n) { return src.Read(p, n) == n; }

}  // namespace

IpsResult IpsApplier::Apply(IpsSource& source, RomImage& image, IpsLog* pLog) {
    RecordBuffer rec;
    if (!rec.Init(kInitialRecordCapacity)) return IpsResult::OutOfMemory;
    uint8_t* b = rec.Get();

    if (!ReadExact(source, b, kHeaderSize)) return IpsResult::ParseError;

    for (;;) {
        if (!ReadExact(source, b, 3)) return IpsResult::ParseError;
        if (b[0] == 'E' && b[1] == 'O' && b[2] == 'F') return IpsResult::Applied;
        const uint32_t offset = (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];

        if (!ReadExact(source, b, 2)) return IpsResult::ParseError;
        const uint32_t size = (uint32_t{b[0]} << 8) | b[1];

        if (size == 0) {
            if (!ReadExact(source, b, 2)) return IpsResult::ParseError;
            const uint32_t count = (uint32_t{b[0]} << 8) | b[1];
            if (!ReadExact(source, b, 1)) return IpsResult::ParseError;
            // offset < 2^24 and count < 2^16: the sum cannot overflow.
            if (!image.GrowTo(offset + count)) return IpsResult::OutOfMemory;
            if (count) std::memset(image.Data() + offset, b[0], count);
            continue;
        }

        if (!rec.Reserve(size)) return IpsResult::OutOfMemory;
        b = rec.Get();
        if (!ReadExact(source, b, size)) return IpsResult::ParseError;
        if (!image.GrowTo(offset + size)) return IpsResult::OutOfMemory;
        if (pLog) pLog->OnRecord(offset, b, size);
        std::memcpy(image.Data() + offset, b, size);
    }
}
