// Any bytes as a VCDIFF patch, applied by the xdelta applier to an image through a capped heap,
// and decoded again by xdelta3's one-shot decoder over the same image as a single block. The
// library is the same on both sides, so what is checked is the applier's own part: feeding the
// patch in pieces, serving the image in blocks, the bound on what the decoder holds, the sink
// or the target block, and how the library's answers are mapped.
//
// The one-shot side is xd3_decode_stream on a stream set up as xd3_decode_memory sets up its
// own, with an allocator bounded as the applier's is: xd3_decode_memory's own allocator would
// take any size a patch declares (up to 4 GiB), which libFuzzer reports as a fault of its own.
//
// Input: byte 0 = options (bit 0: the target goes to a sink, else into the image; bits 1-5: how
// the patch is shown, see BytesSource), bytes 1-2 =
// the image's size in units of 2 bytes (little-endian; the image is the first bytes of a fixed
// pseudo-random block, the one tests/fuzz/make_corpus.py makes the seeds from), then the patch.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/XdeltaApplier.h"
#include "tests/fuzz/support/CappedHeap.h"

extern "C" {
#include "xdelta3.h"
}

namespace {

using Bytes = std::vector<uint8_t>;

// No single image-heap block past this: a window or target larger than that is out of memory.
constexpr size_t kHeapCap = size_t{4} << 20;
// The one-shot decode's output space; past it the two are not compared.
constexpr size_t kOutputMax = size_t{8} << 20;
constexpr size_t kImageMax = size_t{2} * 0xFFFF;

const Bytes& SourceBlock() {
    static const Bytes block = [] {
        Bytes b(kImageMax);
        uint32_t x = 1;
        for (uint8_t& c : b) {
            x = x * 1103515245u + 12345u;
            c = static_cast<uint8_t>(x >> 24);
        }
        return b;
    }();
    return block;
}

// Shows what is left in pieces of 2^k bytes (options bit 1 on; k from bits 2-5), each a heap
// copy freed at the next call, so that a use of it past its lifetime is the sanitizer's to
// report; otherwise shows nothing and every byte is read.
class BytesSource : public IpsSource {
public:
    BytesSource(const uint8_t* p, size_t n, uint8_t options) : m_p(p), m_n(n), m_options(options) {}
    size_t Read(void* dst, size_t n) override {
        m_shown.reset();
        const size_t k = n < m_n - m_pos ? n : m_n - m_pos;
        if (k) std::memcpy(dst, m_p + m_pos, k);
        m_pos += k;
        return k;
    }
    const uint8_t* PeekBuffered(size_t* pnBytes) override {
        m_shown.reset();
        *pnBytes = 0;
        if (!(m_options & 2) || m_pos == m_n) return nullptr;
        const size_t nCut = size_t{1} << ((m_options >> 2) & 15);
        const size_t n = m_n - m_pos < nCut ? m_n - m_pos : nCut;
        m_shown.reset(new uint8_t[n]);
        std::memcpy(m_shown.get(), m_p + m_pos, n);
        m_nShown = *pnBytes = n;
        return m_shown.get();
    }
    void Skip(size_t nBytes) override {
        if (!m_shown || nBytes > m_nShown) FuzzFail("a skip past what was shown");
        m_shown.reset();
        m_pos += nBytes;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
    uint8_t m_options;
    size_t m_pos = 0;
    std::unique_ptr<uint8_t[]> m_shown;
    size_t m_nShown = 0;
};

class BytesSink : public ByteSink {
public:
    bool Write(const uint8_t* p, size_t n) override {
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    Bytes bytes;
};

// The one-shot side's allocator: the applier's bound on the total held, and the peak.
struct OneShotHeap {
    size_t held = 0, peak = 0;
    bool refused = false;

    static void* Alloc(void* opaque, size_t items, usize_t size) {
        auto* h = static_cast<OneShotHeap*>(opaque);
        if (size && items > SIZE_MAX / size) return Refuse(h);
        const size_t n = items * size;
        if (n > XdeltaApplier::kWorkingSetLimit - h->held) return Refuse(h);
        auto* p = static_cast<size_t*>(std::malloc(n + 16));
        if (!p) FuzzFail("the one-shot decode's heap is out");
        *p = n;
        h->held += n;
        if (h->held > h->peak) h->peak = h->held;
        return reinterpret_cast<uint8_t*>(p) + 16;
    }
    static void Free(void* opaque, void* q) {
        if (!q) return;
        auto* p = reinterpret_cast<size_t*>(static_cast<uint8_t*>(q) - 16);
        static_cast<OneShotHeap*>(opaque)->held -= *p;
        std::free(p);
    }
    static void* Refuse(OneShotHeap* h) {
        h->refused = true;
        return nullptr;
    }
};

enum class OneShot { Decoded, Checksum, Refused, NoSpace, Failed };

OneShot DecodeOnce(const Bytes& patch, const uint8_t* pSource, size_t nSource, Bytes& out, OneShotHeap& heap) {
    xd3_stream stream;
    xd3_config config;
    xd3_source source;
    std::memset(&stream, 0, sizeof stream);
    std::memset(&source, 0, sizeof source);
    xd3_init_config(&config, 0);
    config.alloc = &OneShotHeap::Alloc;
    config.freef = &OneShotHeap::Free;
    config.opaque = &heap;
    // One output block for every input: filling megabytes anew each time would cost more
    // than the decoding.
    static uint8_t* const pOut = static_cast<uint8_t*>(std::malloc(kOutputMax));
    usize_t nOut = 0;
    int ret = xd3_config_stream(&stream, &config);
    if (ret == 0) {
        // As xd3_process_memory sets up its source: the whole image as block 0.
        source.blksize = static_cast<usize_t>(nSource);
        source.onblk = static_cast<usize_t>(nSource);
        source.curblk = pSource;
        source.curblkno = 0;
        source.max_winsize = static_cast<xoff_t>(nSource);
        ret = xd3_set_source_and_size(&stream, &source, nSource);
    }
    if (ret == 0)
        ret = xd3_decode_stream(&stream, patch.data(), static_cast<usize_t>(patch.size()), pOut, &nOut,
                                static_cast<usize_t>(kOutputMax));
    const bool bChecksum = ret == XD3_INVALID_INPUT && stream.msg &&
                           std::strcmp(stream.msg, "target window checksum mismatch") == 0;
    xd3_free_stream(&stream);
    out.assign(pOut, pOut + nOut);
    if (ret == 0) return OneShot::Decoded;
    if (heap.refused) return OneShot::Refused;
    if (ret == ENOSPC) return OneShot::NoSpace;
    return bChecksum ? OneShot::Checksum : OneShot::Failed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const bool bSink = data[0] & 1;
    const size_t nImage = (size_t{data[1]} | size_t{data[2]} << 8) * 2;
    const Bytes patch(data + 3, data + size);
    const uint8_t* pSource = SourceBlock().data();

    Bytes once;
    OneShotHeap onceHeap;
    const OneShot expected = DecodeOnce(patch, pSource, nImage, once, onceHeap);

    CappedHeap::StartInput(kHeapCap);
    RomImage image;
    if (!image.AllocateInitial() || !image.GrowTo(static_cast<uint32_t>(nImage))) FuzzFail("the initial image");
    std::memcpy(image.Data(), pSource, nImage);
    BytesSource source(patch.data(), patch.size(), data[0]);
    BytesSink sink;
    const XdeltaResult r = XdeltaApplier::Apply(source, image, bSink ? &sink : nullptr);

    if (r == XdeltaResult::WriteFailed) FuzzFail("write failed with a sink that takes everything");
    if (r == XdeltaResult::OutOfMemory) {
        if (!CappedHeap::Hit()) FuzzFail("out of memory with the heap not out");
        return 0;
    }
    if (bSink && (image.Size() != nImage || std::memcmp(image.Data(), pSource, nImage) != 0))
        FuzzFail("the image changed with a sink");
    // The applier holds its input piece and may gather sections the one-shot side reads in
    // place: near the bound it may refuse first.
    const bool bNearBound = onceHeap.peak + (size_t{1} << 20) >= XdeltaApplier::kWorkingSetLimit;
    switch (expected) {
    case OneShot::Decoded:
        if (r == XdeltaResult::ParseError && (patch.size() < 4 || bNearBound)) break;  // an empty or cut magic
        if (r != XdeltaResult::Applied) FuzzFail("not applied where the one-shot decode decodes");
        if ((bSink ? sink.bytes : Bytes(image.Data(), image.Data() + image.Size())) != once)
            FuzzFail("a target other than the one-shot decode's");
        break;
    case OneShot::Checksum:
        if (r != XdeltaResult::WindowChecksum && !(r == XdeltaResult::ParseError && bNearBound))
            FuzzFail("a window checksum that fails is not told");
        break;
    case OneShot::Refused:
    case OneShot::Failed:
        if (r != XdeltaResult::ParseError) FuzzFail("not a parse error where the one-shot decode fails");
        break;
    case OneShot::NoSpace:
        break;
    }
    return 0;
}
