#include "patcher/engine/XdeltaApplier.h"

#include <cstddef>
#include <cstring>

#include "patcher/engine/ImageHeap.h"

extern "C" {
#include "xdelta3.h"
}

namespace {

// The patch goes to the decoder where the source holds it (PeekBuffered) when it shows
// anything; otherwise this much is read into a piece of our own, which also has a read-ahead
// source refill and show its block. The decoder gathers a window that lies across pieces into
// buffers of its own, and reads one that lies in a piece where it is.
constexpr size_t kInputPiece = size_t{4} << 10;
// No more than this is handed over at once (the decoder counts input in 32 bits).
constexpr size_t kMostShown = size_t{1} << 30;
// The image is shown to the decoder in blocks of this size, each where it lies in the image.
constexpr usize_t kSourceBlock = usize_t{1} << 16;

const char kChecksumMessage[] = "target window checksum mismatch";

// Every block the decoder and its LZMA dictionaries hold, and the input piece: counted, and
// refused past kWorkingSetLimit without asking the heap. Each block carries its size in a
// header, since the decoder's free callback is given the address alone.
class WorkingSet {
public:
    enum class Failure { None, PastTheBound, HeapOut };

    void* Allocate(size_t nBytes) noexcept {
        if (nBytes > XdeltaApplier::kWorkingSetLimit - m_nHeld ||
            kHeader > XdeltaApplier::kWorkingSetLimit - m_nHeld - nBytes) {
            Fail(Failure::PastTheBound);
            return nullptr;
        }
        auto* p = static_cast<unsigned char*>(ImageHeap::Allocate(kHeader + nBytes));
        if (!p) {
            Fail(Failure::HeapOut);
            return nullptr;
        }
        std::memcpy(p, &nBytes, sizeof nBytes);
        m_nHeld += kHeader + nBytes;
        return p + kHeader;
    }

    void Free(void* pBlock) noexcept {
        if (!pBlock) return;
        unsigned char* p = static_cast<unsigned char*>(pBlock) - kHeader;
        size_t nBytes;
        std::memcpy(&nBytes, p, sizeof nBytes);
        m_nHeld -= kHeader + nBytes;
        ImageHeap::Free(p);
    }

    // The first failure since the start; later ones follow from it.
    Failure First() const noexcept { return m_first; }
    size_t Held() const noexcept { return m_nHeld; }

    static void* AllocateFor(void* pOpaque, size_t nItems, usize_t nSize) {
        auto* pSet = static_cast<WorkingSet*>(pOpaque);
        if (nSize != 0 && nItems > static_cast<size_t>(-1) / nSize) {
            pSet->Fail(Failure::PastTheBound);
            return nullptr;
        }
        return pSet->Allocate(nItems * nSize);
    }
    static void FreeFor(void* pOpaque, void* pBlock) { static_cast<WorkingSet*>(pOpaque)->Free(pBlock); }

private:
    static constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t)
                                                                                   : sizeof(size_t);

    void Fail(Failure f) noexcept {
        if (m_first == Failure::None) m_first = f;
    }

    size_t m_nHeld = 0;
    Failure m_first = Failure::None;
};

// The target when there is no sink: a block of the image heap grown geometrically, which
// takes the image's place at the end.
class TargetBlock {
public:
    TargetBlock() = default;
    ~TargetBlock() { ImageHeap::Free(m_pBlock); }
    TargetBlock(const TargetBlock&) = delete;
    TargetBlock& operator=(const TargetBlock&) = delete;

    bool Append(const uint8_t* p, size_t n) noexcept {
        if (n > UINT32_MAX - m_nSize) return false;
        const uint64_t nNeed = uint64_t{m_nSize} + n;
        if (nNeed > m_nCapacity) {
            uint64_t want = uint64_t{m_nCapacity} * 2;
            if (want < nNeed) want = nNeed;
            if (want > UINT32_MAX) want = UINT32_MAX;
            void* pNew = ImageHeap::Reallocate(m_pBlock, static_cast<size_t>(want));
            if (!pNew && want > nNeed) {
                want = nNeed;
                pNew = ImageHeap::Reallocate(m_pBlock, static_cast<size_t>(want));
            }
            if (!pNew) return false;
            m_pBlock = pNew;
            m_nCapacity = static_cast<uint32_t>(want);
        }
        if (n) std::memcpy(static_cast<uint8_t*>(m_pBlock) + m_nSize, p, n);
        m_nSize = static_cast<uint32_t>(nNeed);
        return true;
    }

    // Gives the block to the image, trimmed to its size when the heap allows.
    bool HandTo(RomImage& image) noexcept {
        if (!m_pBlock && !(m_pBlock = ImageHeap::Allocate(1))) return false;
        if (m_nCapacity > m_nSize && m_nSize)
            if (void* p = ImageHeap::Reallocate(m_pBlock, m_nSize)) m_pBlock = p;
        image.Free();
        image.Adopt(m_pBlock, m_nSize);
        m_pBlock = nullptr;
        return true;
    }

private:
    void* m_pBlock = nullptr;
    uint32_t m_nSize = 0;
    uint32_t m_nCapacity = 0;
};

// One decoding: the stream, its source over the image and the input piece, freed together.
class Decoding {
public:
    Decoding(RomImage& image, ByteSink* pSink) : m_image(image), m_pSink(pSink) {
        std::memset(&m_stream, 0, sizeof m_stream);
        std::memset(&m_source, 0, sizeof m_source);
    }
    // A stream zeroed and never configured frees nothing.
    ~Decoding() {
        xd3_free_stream(&m_stream);
        m_set.Free(m_pInput);
    }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    XdeltaResult Run(IpsSource& patch) {
        xd3_config config;
        xd3_init_config(&config, 0);
        config.alloc = &WorkingSet::AllocateFor;
        config.freef = &WorkingSet::FreeFor;
        config.opaque = &m_set;
        if (xd3_config_stream(&m_stream, &config) != 0) return Failed(0);
        m_source.blksize = kSourceBlock;
        if (xd3_set_source_and_size(&m_stream, &m_source, m_image.Size()) != 0) return Failed(0);
        if (!(m_pInput = static_cast<uint8_t*>(m_set.Allocate(kInputPiece)))) return Failed(0);

        size_t nShown = 0;
        for (;;) {
            const int ret = xd3_decode_input(&m_stream);
            switch (ret) {
            case XD3_INPUT: {
                // The decoder is done with all it was given, in place or gathered.
                if (nShown) patch.Skip(nShown);
                size_t n = 0;
                const uint8_t* p = patch.PeekBuffered(&n);
                if (p && n) {
                    nShown = n = n < kMostShown ? n : kMostShown;
                } else {
                    nShown = 0;
                    p = m_pInput;
                    if ((n = patch.Read(m_pInput, kInputPiece)) == 0) return Finish();
                }
                xd3_avail_input(&m_stream, p, static_cast<usize_t>(n));
                break;
            }
            case XD3_OUTPUT:
                if (m_pSink ? !m_pSink->Write(m_stream.next_out, m_stream.avail_out)
                            : !m_target.Append(m_stream.next_out, m_stream.avail_out))
                    return m_pSink ? XdeltaResult::WriteFailed : XdeltaResult::OutOfMemory;
                xd3_consume_output(&m_stream);
                break;
            case XD3_GETSRCBLK:
                if (!ServeBlock()) return XdeltaResult::ParseError;
                break;
            case XD3_GOTHEADER:
            case XD3_WINSTART:
            case XD3_WINFINISH:
                break;
            default:
                return Failed(ret);
            }
        }
    }

private:
    // The block the decoder asked for, where it lies in the image: none past the image's end.
    bool ServeBlock() noexcept {
        const xoff_t nAt = m_source.getblkno * kSourceBlock;
        if (m_source.getblkno >= (xoff_t{1} << 32) || nAt >= m_image.Size()) return false;
        const xoff_t nLeft = m_image.Size() - nAt;
        m_source.curblkno = m_source.getblkno;
        m_source.curblk = m_image.Data() + nAt;
        m_source.onblk = nLeft < kSourceBlock ? static_cast<usize_t>(nLeft) : kSourceBlock;
        return true;
    }

    // The patch has ended: whole only between windows, after the header.
    XdeltaResult Finish() {
        if (m_stream.dec_state != DEC_WININD || xd3_close_stream(&m_stream) != 0) return XdeltaResult::ParseError;
        if (!m_pSink && !m_target.HandTo(m_image)) return XdeltaResult::OutOfMemory;
        return XdeltaResult::Applied;
    }

    XdeltaResult Failed(int ret) const {
        switch (m_set.First()) {
        case WorkingSet::Failure::HeapOut:
            return XdeltaResult::OutOfMemory;
        case WorkingSet::Failure::PastTheBound:
            return XdeltaResult::ParseError;
        case WorkingSet::Failure::None:
            break;
        }
        if (ret == XD3_INVALID_INPUT && m_stream.msg && std::strcmp(m_stream.msg, kChecksumMessage) == 0)
            return XdeltaResult::WindowChecksum;
        return XdeltaResult::ParseError;
    }

    RomImage& m_image;
    ByteSink* m_pSink;
    WorkingSet m_set;
    TargetBlock m_target;
    xd3_stream m_stream;
    xd3_source m_source;
    uint8_t* m_pInput = nullptr;
};

}  // namespace

XdeltaResult XdeltaApplier::Apply(IpsSource& patch, RomImage& image, ByteSink* pSink) {
    Decoding decoding(image, pSink);
    return decoding.Run(patch);
}
