// Any bytes as a patch, applied to a small image: the engine must end in one of its results
// without touching memory outside the image or its record buffer.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "patcher/ips/IpsApplier.h"
#include "patcher/ips/StdoutIpsLog.h"

namespace {
class BytesSource : public IpsSource {
public:
    BytesSource(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    size_t Read(void* dst, size_t n) override {
        size_t k = n < m_n - m_pos ? n : m_n - m_pos;
        std::memcpy(dst, m_p + m_pos, k);
        m_pos += k;
        return k;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* sink = std::fopen("/dev/null", "wb");
    RomImage image;
    if (!image.AllocateInitial() || !image.GrowTo(64)) return 0;
    BytesSource src(data, size);
    StdoutIpsLog log(sink);
    IpsResult r = IpsApplier::Apply(src, image, &log);
    if (r == IpsResult::Applied && image.Size() < 64) __builtin_trap();  // never shrinks
    return 0;
}
