// The xdelta applier on patches made by the xdelta3 program (tests/support/make_xdelta_fixtures.py,
// run by the build into VORTANE_XDELTA_FIXTURES): results compared with the program's own
// decode, and the working set watched through the image heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/XdeltaApplier.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fixture(const std::string& name) {
    const std::string path = std::string(VORTANE_XDELTA_FIXTURES) + "/" + name;
    Bytes b;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
        std::fclose(f);
    }
    EXPECT_FALSE(b.empty()) << "no fixture " << path;
    return b;
}

// nShow: how much of what is left it shows at once in place, as a read-ahead source does
// (0: nothing, every byte is read).
class MemorySource : public IpsSource {
public:
    explicit MemorySource(const Bytes& b, size_t nShow = 0) : m_b(b), m_nShow(nShow) {}
    size_t Read(void* p, size_t n) override {
        const size_t k = std::min(n, m_b.size() - m_pos);
        if (k) std::memcpy(p, m_b.data() + m_pos, k);
        m_pos += k;
        return k;
    }
    const uint8_t* PeekBuffered(size_t* pn) override {
        *pn = std::min(m_nShow, m_b.size() - m_pos);
        return *pn ? m_b.data() + m_pos : nullptr;
    }
    void Skip(size_t n) override { m_pos += std::min(n, m_b.size() - m_pos); }

private:
    const Bytes& m_b;
    size_t m_nShow;
    size_t m_pos = 0;
};

class VectorSink : public ByteSink {
public:
    explicit VectorSink(size_t nRefuseAt = SIZE_MAX) : m_nRefuseAt(nRefuseAt) {}
    bool Write(const uint8_t* p, size_t n) override {
        ++writes;
        if (bytes.size() + n > m_nRefuseAt) return false;
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    Bytes bytes;
    int writes = 0;

private:
    size_t m_nRefuseAt;
};

// The image heap watched: bytes live and their peak, the largest block asked for, and a call
// from which every request fails.
struct HeapWatch {
    static std::map<void*, size_t>& Live() {
        static std::map<void*, size_t> live;
        return live;
    }
    static inline size_t s_nLive = 0, s_nPeak = 0, s_nLargest = 0, s_nCalls = 0, s_nFailFrom = SIZE_MAX;

    static void* Realloc(void* p, size_t n) {
        s_nLargest = std::max(s_nLargest, n);
        if (s_nCalls++ >= s_nFailFrom) return nullptr;
        void* q = std::realloc(p, n);
        if (!q) return nullptr;
        if (p) {
            s_nLive -= Live()[p];
            Live().erase(p);
        }
        Live()[q] = n;
        s_nLive += n;
        s_nPeak = std::max(s_nPeak, s_nLive);
        return q;
    }
    static void Free(void* p) {
        if (!p) return;
        auto it = Live().find(p);
        if (it != Live().end()) {
            s_nLive -= it->second;
            Live().erase(it);
        }
        std::free(p);
    }

    explicit HeapWatch(size_t nFailFrom = SIZE_MAX)
        : m_oldRealloc(ImageHeap::SetReallocForTesting(&Realloc)), m_oldFree(ImageHeap::SetFreeForTesting(&Free)) {
        s_nFailFrom = nFailFrom;
        Live().clear();
        s_nLive = 0;
        Restart();
    }
    ~HeapWatch() {
        ImageHeap::SetReallocForTesting(m_oldRealloc);
        ImageHeap::SetFreeForTesting(m_oldFree);
    }
    // The peak and largest request from here on, over what is live now.
    void Restart() {
        m_nBase = s_nLive;
        s_nPeak = s_nLive;
        s_nLargest = 0;
        s_nCalls = 0;
    }
    size_t PeakAbove() const { return s_nPeak - m_nBase; }
    size_t Largest() const { return s_nLargest; }
    size_t Calls() const { return s_nCalls; }

    ImageHeap::ReallocFn m_oldRealloc;
    ImageHeap::FreeFn m_oldFree;
    size_t m_nBase = 0;
};

void Load(RomImage& image, const Bytes& content) {
    ASSERT_TRUE(image.AllocateInitial());
    ASSERT_TRUE(image.GrowTo(static_cast<uint32_t>(content.size())));
    if (!content.empty()) std::memcpy(image.Data(), content.data(), content.size());
}

Bytes Contents(const RomImage& image) { return Bytes(image.Data(), image.Data() + image.Size()); }

XdeltaResult Apply(const Bytes& patch, RomImage& image, ByteSink* pSink, size_t nShow = 0) {
    MemorySource source(patch, nShow);
    return XdeltaApplier::Apply(source, image, pSink);
}

struct Made {
    const char* name;
    int secondaryId;  // the header's compressor: -1 none, 1 DJW, 2 LZMA, 16 FGK
};

const Made kMade[] = {
    {"grow.none", -1},  {"shrink.none", -1}, {"grow.lzma", 2},    {"shrink.lzma", 2}, {"grow.djw", 1},
    {"shrink.djw", 1},  {"grow.fgk", 16},    {"shrink.fgk", 16},  {"grow.nocheck", -1}, {"big.none", -1},
};

TEST(XdeltaApplier, EveryCompressorDecodesAsTheProgramDoes) {
    const Bytes source = Fixture("source.bin");
    for (const Made& m : kMade) {
        SCOPED_TRACE(m.name);
        const Bytes patch = Fixture(std::string(m.name) + ".vcdiff");
        const Bytes expected = Fixture(std::string(m.name) + ".out");
        ASSERT_GT(patch.size(), 6u);
        // The fixture is made with the compressor it is named after.
        EXPECT_EQ(m.secondaryId, (patch[4] & 1) ? patch[5] : -1);

        // Read in pieces of the applier's own, shown in place in pieces that cut windows
        // anywhere, and shown whole.
        for (size_t nShow : {size_t{0}, size_t{777}, patch.size()}) {
            SCOPED_TRACE(nShow);
            RomImage withSink;
            Load(withSink, source);
            VectorSink sink;
            EXPECT_EQ(XdeltaResult::Applied, Apply(patch, withSink, &sink, nShow));
            EXPECT_TRUE(sink.bytes == expected) << sink.bytes.size() << " bytes, not " << expected.size();
            EXPECT_GT(sink.writes, 1) << "the target goes out window by window";
            EXPECT_TRUE(Contents(withSink) == source) << "the image is left as it was";

            RomImage alone;
            Load(alone, source);
            EXPECT_EQ(XdeltaResult::Applied, Apply(patch, alone, nullptr, nShow));
            EXPECT_TRUE(Contents(alone) == expected) << alone.Size() << " bytes, not " << expected.size();
        }
    }
}

TEST(XdeltaApplier, AWrongSourceFailsTheWindowChecksumUnlessThePatchHasNone) {
    Bytes source = Fixture("source.bin");
    source[50] ^= 0x5A;  // a byte every target copies from the source
    for (const char* name : {"grow.none", "grow.lzma", "shrink.djw", "big.none"}) {
        SCOPED_TRACE(name);
        RomImage image;
        Load(image, source);
        VectorSink sink;
        EXPECT_EQ(XdeltaResult::WindowChecksum, Apply(Fixture(std::string(name) + ".vcdiff"), image, &sink));
    }
    // Made with -n: applied unchecked, the changed byte carried into the target.
    RomImage image;
    Load(image, source);
    EXPECT_EQ(XdeltaResult::Applied, Apply(Fixture("grow.nocheck.vcdiff"), image, nullptr));
    Bytes expected = Fixture("grow.nocheck.out");
    expected[50] ^= 0x5A;
    EXPECT_TRUE(Contents(image) == expected);
}

TEST(XdeltaApplier, WhatCannotBeDecodedIsAParseErrorAndNothingPastTheBoundIsAskedFor) {
    const Bytes source = Fixture("source.bin");
    const Bytes grow = Fixture("grow.none.vcdiff");
    Bytes badMagic = grow;
    badMagic[1] ^= 0xFF;
    Bytes version = grow;
    version[3] = 1;
    Bytes lzmaBroken = Fixture("grow.lzma.vcdiff");
    const uint8_t kXzMagic[] = {0xFD, '7', 'z', 'X', 'Z'};
    const auto xz = std::search(lzmaBroken.begin(), lzmaBroken.end(), std::begin(kXzMagic), std::end(kXzMagic));
    ASSERT_NE(xz, lzmaBroken.end());
    xz[1] = 'Z';

    struct Case {
        const char* what;
        Bytes patch;
        size_t nSource;
    } cases[] = {
        {"empty", {}, source.size()},
        {"a magic cut short", Bytes(grow.begin(), grow.begin() + 3), source.size()},
        {"bad magic", badMagic, source.size()},
        {"an unknown version", version, source.size()},
        {"cut inside a window", Bytes(grow.begin(), grow.begin() + grow.size() / 2), source.size()},
        {"cut before the last byte", Bytes(grow.begin(), grow.end() - 1), source.size()},
        {"a window past the source", grow, 1000},
        {"an empty source", grow, 0},
        {"an LZMA stream that does not decode", lzmaBroken, source.size()},
        {"an FGK stream the program cannot decode either", Fixture("fgk-undecodable.vcdiff"), source.size()},
        {"a section declared past the bound", Fixture("section-past-bound.vcdiff"), source.size()},
        {"an LZMA dictionary past the bound", Fixture("lzma-huge-dictionary.vcdiff"), source.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool withSink : {true, false}) {
            RomImage image;
            Load(image, Bytes(source.begin(), source.begin() + c.nSource));
            HeapWatch heap;
            VectorSink sink;
            EXPECT_EQ(XdeltaResult::ParseError, Apply(c.patch, image, withSink ? &sink : nullptr));
            EXPECT_LE(heap.Largest(), XdeltaApplier::kWorkingSetLimit);
        }
    }
}

TEST(XdeltaApplier, TheLzmaDictionaryComesFromTheCountedHeap) {
    // The program's own LZMA streams use 256 KiB dictionaries, as large as other blocks here;
    // this one's first stream says 16 MiB and decodes the same.
    RomImage image;
    Load(image, Fixture("source.bin"));
    HeapWatch heap;
    VectorSink sink;
    ASSERT_EQ(XdeltaResult::Applied, Apply(Fixture("lzma-16mib-dictionary.vcdiff"), image, &sink));
    EXPECT_TRUE(sink.bytes == Fixture("grow.lzma.out"));
    EXPECT_GE(heap.Largest(), size_t{16} << 20);
}

TEST(XdeltaApplier, WithASinkTheHeapHoldsTheWorkingSetAndNeverTheWholeTarget) {
    const Bytes expected = Fixture("big.none.out");
    RomImage image;
    Load(image, Fixture("source.bin"));
    HeapWatch heap;
    VectorSink sink;
    sink.bytes.reserve(expected.size());
    heap.Restart();
    ASSERT_EQ(XdeltaResult::Applied, Apply(Fixture("big.none.vcdiff"), image, &sink));
    EXPECT_TRUE(sink.bytes == expected);
    EXPECT_LT(heap.PeakAbove(), expected.size() / 4);

    // Without one the target is the next image: the heap holds it whole.
    heap.Restart();
    ASSERT_EQ(XdeltaResult::Applied, Apply(Fixture("big.none.vcdiff"), image, nullptr));
    EXPECT_GE(heap.PeakAbove(), expected.size());
    EXPECT_TRUE(Contents(image) == expected);
}

TEST(XdeltaApplier, AHeapThatRunsOutAtAnyCallIsOutOfMemory) {
    const Bytes source = Fixture("source.bin");
    const Bytes patch = Fixture("grow.lzma.vcdiff");
    size_t nCalls;
    {
        RomImage image;
        Load(image, source);
        HeapWatch heap;
        ASSERT_EQ(XdeltaResult::Applied, Apply(patch, image, nullptr));
        nCalls = heap.Calls();
    }
    // Every call fails in turn, and all after it: the result is out of memory, or, where the
    // call was one whose failure costs nothing (the target trimmed), the right target.
    const Bytes expected = Fixture("grow.lzma.out");
    ASSERT_GT(nCalls, 10u);
    size_t nOut = 0;
    for (size_t k = 0; k < nCalls; ++k) {
        SCOPED_TRACE(k);
        RomImage image;
        Load(image, source);
        HeapWatch heap(k);
        const XdeltaResult r = Apply(patch, image, nullptr);
        if (r == XdeltaResult::OutOfMemory) {
            ++nOut;
        } else {
            EXPECT_EQ(XdeltaResult::Applied, r);
            EXPECT_TRUE(Contents(image) == expected);
        }
    }
    EXPECT_GE(nOut, nCalls - 1);
}

TEST(XdeltaApplier, ASinkThatRefusesIsWriteFailed) {
    const Bytes source = Fixture("source.bin");
    RomImage image;
    Load(image, source);
    VectorSink sink(100000);
    EXPECT_EQ(XdeltaResult::WriteFailed, Apply(Fixture("grow.lzma.vcdiff"), image, &sink));
    EXPECT_TRUE(Contents(image) == source);
}

}  // namespace
