#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/IpsApplier.h"
#include "patcher/engine/StdoutIpsLog.h"
#include "tests/support/IpsText.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MemorySource : public IpsSource {
public:
    // inPlace: shows what it holds, as a read-ahead source does.
    explicit MemorySource(const Bytes& b, bool inPlace = false) : m_b(b), m_bInPlace(inPlace) {}
    const uint8_t* PeekBuffered(size_t* pn) override {
        *pn = m_bInPlace ? m_b.size() - m_pos : 0;
        return m_bInPlace ? m_b.data() + m_pos : nullptr;
    }
    void Skip(size_t n) override { m_pos += std::min(n, m_b.size() - m_pos); }
    size_t Read(void* p, size_t n) override {
        size_t k = std::min(n, m_b.size() - m_pos);
        if (k) memcpy(p, m_b.data() + m_pos, k);
        m_pos += k;
        return k;
    }
    size_t Consumed() const { return m_pos; }

private:
    const Bytes& m_b;
    bool m_bInPlace;
    size_t m_pos = 0;
};

// Builds patches record by record, as bytes for the sources here.
struct Patch {
    Bytes b{'P', 'A', 'T', 'C', 'H'};
    Patch& Rec(uint32_t off, const Bytes& data) { return Add({off, std::string(data.begin(), data.end()), 0, 0}); }
    Patch& Rle(uint32_t off, uint16_t count, uint8_t value) { return Add({off, "", count, char(value)}); }
    Patch& Eof() {
        b.insert(b.end(), {'E', 'O', 'F'});
        return *this;
    }
    Patch& Add(const IpsText::Rec& rec) {
        const std::string bytes = IpsText::Record(rec);
        b.insert(b.end(), bytes.begin(), bytes.end());
        return *this;
    }
};

Bytes Image(const RomImage& img) { return Bytes(img.Data(), img.Data() + img.Size()); }

void Fill(RomImage& img, const Bytes& content) {
    ASSERT_TRUE(img.AllocateInitial());
    ASSERT_TRUE(img.GrowTo(static_cast<uint32_t>(content.size())));
    if (!content.empty()) memcpy(img.Data(), content.data(), content.size());
}

struct RecordingLog : IpsLog {
    std::vector<std::pair<uint32_t, Bytes>> records;
    void OnRecord(uint32_t off, const uint8_t* p, uint32_t n) override { records.push_back({off, Bytes(p, p + n)}); }
};

IpsResult ApplyTo(const Bytes& patch, RomImage& img, IpsLog* log = nullptr, bool inPlace = false) {
    MemorySource src(patch, inPlace);
    return IpsApplier::Apply(src, img, log);
}

// The engine applies a record from the source's own bytes when the source holds it, else reads
// it into its record buffer: the behaviour tests run both ways.
class IpsApplierBothReads : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Reads, IpsApplierBothReads, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "InPlace" : "Copied"; });

}  // namespace

TEST_P(IpsApplierBothReads, AppliesRecordsInFileOrder) {
    struct Case {
        const char* name;
        Bytes rom;
        Patch patch;
        Bytes expected;
    } cases[] = {
        {"header then end marker", {1, 2, 3}, Patch().Eof(), {1, 2, 3}},
        {"plain record inside", {0, 0, 0, 0}, Patch().Rec(1, {7, 8}).Eof(), {0, 7, 8, 0}},
        {"ends exactly at the end", {0, 0, 0}, Patch().Rec(1, {5, 6}).Eof(), {0, 5, 6}},
        {"one byte further", {0, 0, 0}, Patch().Rec(2, {5, 6}).Eof(), {0, 0, 5, 6}},
        {"later overwrites earlier", {0, 0, 0}, Patch().Rec(0, {1, 1, 1}).Rec(1, {2}).Eof(), {1, 2, 1}},
        {"run-length inside", {9, 9, 9, 9}, Patch().Rle(1, 2, 0xAB).Eof(), {9, 0xAB, 0xAB, 9}},
        {"run-length past the end", {9}, Patch().Rle(2, 3, 0x11).Eof(), {9, 0, 0x11, 0x11, 0x11}},
        {"run-length count 0", {9, 9}, Patch().Rle(1, 0, 0x55).Eof(), {9, 9}},
        {"gap before a far record is zero", {}, Patch().Rec(3, {4}).Eof(), {0, 0, 0, 4}},
        {"empty image and no records", {}, Patch().Eof(), {}},
    };
    for (Case& c : cases) {
        RomImage img;
        Fill(img, c.rom);
        EXPECT_EQ(ApplyTo(c.patch.b, img, nullptr, GetParam()), IpsResult::Applied) << c.name;
        EXPECT_EQ(Image(img), c.expected) << c.name;
    }
}

TEST(IpsApplier, HeaderIsNotCompared) {
    Patch p = Patch().Rec(0, {'Z'}).Eof();
    memcpy(p.b.data(), "XXXXX", 5);
    RomImage img;
    Fill(img, {'a'});
    EXPECT_EQ(ApplyTo(p.b, img), IpsResult::Applied);
    EXPECT_EQ(Image(img), Bytes{'Z'});
}

TEST_P(IpsApplierBothReads, RecordLargerThanInitialBufferIsReadWhole) {
    for (size_t n : {size_t{1024}, size_t{1025}, size_t{5000}, size_t{0xFFFF}}) {
        Bytes data(n);
        for (size_t i = 0; i < n; ++i) data[i] = uint8_t(i * 7 + 1);
        RomImage img;
        Fill(img, {});
        RecordingLog log;
        // A second small record after it proves the stream stayed in step.
        EXPECT_EQ(ApplyTo(Patch().Rec(2, data).Rec(0, {0xEE}).Eof().b, img, &log, GetParam()), IpsResult::Applied);
        ASSERT_EQ(img.Size(), n + 2);
        EXPECT_EQ(img.Data()[0], 0xEE);
        EXPECT_EQ(Bytes(img.Data() + 2, img.Data() + 2 + n), data);
        ASSERT_EQ(log.records.size(), 2u);
        EXPECT_EQ(log.records[0].second.size(), n);
    }
}

TEST(IpsApplier, LargestOffsetAndSizeGrowWithoutOverflow) {
    RomImage img;
    Fill(img, {});
    EXPECT_EQ(ApplyTo(Patch().Rle(0xFFFFFE, 0xFFFF, 1).Eof().b, img), IpsResult::Applied);
    EXPECT_EQ(img.Size(), 0xFFFFFEu + 0xFFFF);
    EXPECT_EQ(img.Data()[img.Size() - 1], 1);
    EXPECT_EQ(img.Data()[0xFFFFFD], 0);
}

TEST_P(IpsApplierBothReads, ExactlyThreeBytesAfterTheEndMarkerCutTheImage) {
    // The patch grows {9, 9} to 6 bytes; what follows its end marker decides the size.
    const Patch p = Patch().Rec(4, {7, 7}).Eof();
    const Bytes patched{9, 9, 0, 0, 7, 7};
    struct Case {
        const char* name;
        Bytes trailer;
        Bytes expected;
    } cases[] = {
        {"no trailer", {}, patched},
        {"one byte: ignored", {0}, patched},
        {"two bytes: ignored", {0, 0}, patched},
        {"three: cut inside the host's image", {0, 0, 1}, {9}},
        {"three: cut inside what a record grew", {0, 0, 5}, {9, 9, 0, 0, 7}},
        {"three: cut to nothing", {0, 0, 0}, {}},
        {"three: the size itself", {0, 0, 6}, patched},
        {"three: past the end, no growth", {0x12, 0x34, 0x56}, patched},
        {"four: ignored, a cut record were it read", {0, 0, 5, 0xFF}, patched},
        {"many: ignored", Bytes(40, 0), patched},
    };
    for (const Case& c : cases) {
        Bytes patch = p.b;
        patch.insert(patch.end(), c.trailer.begin(), c.trailer.end());
        RomImage img;
        Fill(img, {9, 9});
        MemorySource src(patch, GetParam());
        EXPECT_EQ(IpsApplier::Apply(src, img, nullptr), IpsResult::Applied) << c.name;
        EXPECT_EQ(Image(img), c.expected) << c.name;
        // At most four bytes past the marker are read: enough to tell three from more.
        EXPECT_EQ(src.Consumed(), p.b.size() + std::min<size_t>(c.trailer.size(), 4)) << c.name;
    }
}

TEST(IpsApplier, ACutImageGrowsAgainWithZeros) {
    // The block keeps its bytes past a cut; a later growth must not show them.
    RomImage img;
    Fill(img, {1, 2, 3, 4, 5, 6});
    Bytes cut = Patch().Eof().b;
    cut.insert(cut.end(), {0, 0, 2});
    ASSERT_EQ(ApplyTo(cut, img), IpsResult::Applied);
    EXPECT_EQ(ApplyTo(Patch().Rec(5, {8}).Eof().b, img), IpsResult::Applied);
    EXPECT_EQ(Image(img), (Bytes{1, 2, 0, 0, 0, 8}));
}

TEST_P(IpsApplierBothReads, EveryShortReadIsAParseError) {
    // A patch with a plain and a run-length record: every cut before the end marker is
    // complete fails, whether it falls in the header, a field, the data or the marker.
    Patch p = Patch().Rec(0x10, {1, 2, 3, 4}).Rle(0x20, 3, 9).Eof();
    for (size_t len = 0; len < p.b.size(); ++len) {
        Bytes cut(p.b.begin(), p.b.begin() + static_cast<long>(len));
        RomImage img;
        Fill(img, {});
        EXPECT_EQ(ApplyTo(cut, img, nullptr, GetParam()), IpsResult::ParseError) << "cut at " << len;
    }
    RomImage img;
    Fill(img, {});
    EXPECT_EQ(ApplyTo(Patch().Rec(0, {1}).b, img, nullptr, GetParam()), IpsResult::ParseError)
        << "complete records, no marker";
}

TEST(IpsApplier, OffsetSpellingEofIsTheEndMarker) {
    // 0x454F46 cannot be a record offset: the bytes after it are never read as a record.
    Patch p;
    p.b.insert(p.b.end(), {'E', 'O', 'F', 0, 1, 0x77});
    RomImage img;
    Fill(img, {3});
    EXPECT_EQ(ApplyTo(p.b, img), IpsResult::Applied);
    EXPECT_EQ(Image(img), Bytes{3});
}

namespace {
// Fails the n-th reallocation from now on (counting from 1), succeeds otherwise.
int g_failAt = 0;
void* FailingRealloc(void* p, size_t n) {
    if (--g_failAt == 0) return nullptr;
    return realloc(p, n);
}
}  // namespace

TEST(IpsApplier, HeapExhaustionIsReportedAndLeavesTheImageValid) {
    Patch big = Patch().Rec(0, Bytes(5000, 1)).Eof();      // record buffer must grow
    Patch grow = Patch().Rec(0x100, Bytes(10, 1)).Eof();   // image must grow
    struct Case {
        const char* name;
        const Patch* patch;
        int failAt;  // 1: the record buffer's first allocation
    } cases[] = {{"record buffer", &grow, 1}, {"record buffer growth", &big, 2}, {"image growth", &grow, 2}};
    for (const Case& c : cases) {
        RomImage img;
        Fill(img, {4, 5, 6});
        g_failAt = c.failAt;
        ImageHeap::ReallocFn old = ImageHeap::SetReallocForTesting(&FailingRealloc);
        IpsResult r = ApplyTo(c.patch->b, img);
        ImageHeap::SetReallocForTesting(old);
        EXPECT_EQ(r, IpsResult::OutOfMemory) << c.name;
        EXPECT_EQ(Image(img), (Bytes{4, 5, 6})) << c.name;
    }
}

namespace {
// A heap that hands out blocks full of 0xCC past what they held: bytes the engine does not
// set stay visible.
std::map<void*, size_t> g_dirtySizes;
void* DirtyRealloc(void* p, size_t n) {
    size_t old = p ? g_dirtySizes[p] : 0;
    void* q = realloc(p, n);
    if (!q) return nullptr;
    g_dirtySizes.erase(p);
    g_dirtySizes[q] = n;
    if (n > old) memset(static_cast<uint8_t*>(q) + old, 0xCC, n - old);
    return q;
}
void DirtyFree(void* p) {
    g_dirtySizes.erase(p);
    free(p);
}
}  // namespace

TEST(IpsApplier, GrowthZeroesEveryByteNoRecordWrites) {
    struct Case {
        const char* name;
        Patch patch;
        Bytes expected;
    } cases[] = {
        {"gap before a far record", Patch().Rec(3, {4}).Eof(), {1, 0, 0, 4}},
        {"gap before a far run", Patch().Rle(2, 2, 7).Eof(), {1, 0, 7, 7}},
        {"run of count 0 far out", Patch().Rle(4, 0, 7).Eof(), {1, 0, 0, 0}},
        {"record then a gap before the next", Patch().Rec(1, {5}).Rec(4, {6, 6}).Eof(), {1, 5, 0, 0, 6, 6}},
        {"a record reaching back inside", Patch().Rec(0, {8, 8}).Eof(), {8, 8}},
    };
    ImageHeap::ReallocFn oldRealloc = ImageHeap::SetReallocForTesting(&DirtyRealloc);
    ImageHeap::FreeFn oldFree = ImageHeap::SetFreeForTesting(&DirtyFree);
    for (bool inPlace : {false, true}) {
        for (Case& c : cases) {
            RomImage img;
            Fill(img, {1});
            EXPECT_EQ(ApplyTo(c.patch.b, img, nullptr, inPlace), IpsResult::Applied) << c.name;
            EXPECT_EQ(Image(img), c.expected) << c.name << (inPlace ? " in place" : "");
        }
    }
    ImageHeap::SetReallocForTesting(oldRealloc);
    ImageHeap::SetFreeForTesting(oldFree);
}

TEST(RomImage, ResizeKeepsThePrefixAndNeverFreesTheBlock) {
    void* p = RomImage::Resize(nullptr, 4);
    ASSERT_NE(p, nullptr);
    memcpy(p, "abcd", 4);
    p = RomImage::Resize(p, 100000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memcmp(p, "abcd", 4), 0);
    p = RomImage::Resize(p, 2);
    EXPECT_EQ(memcmp(p, "ab", 2), 0);
    p = RomImage::Resize(p, 0);  // still a valid block the caller can free
    ASSERT_NE(p, nullptr);
    ImageHeap::Free(p);
}

TEST(StdoutIpsLog, GatheredLinesMatchLineByLineFormatting) {
    // Enough lines, some of them near the largest record, to cross the gathering block often.
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    std::string expected;
    {
        StdoutIpsLog log(f);
        uint32_t seed = 7;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245u + 12345u;
            uint32_t n = (i % 500 == 0) ? 0xFFFF - (seed % 3) : 1 + seed % 300;
            Bytes data(n, uint8_t('a' + i % 26));
            uint32_t off = seed & 0xFFFFFF;
            log.OnRecord(off, data.data(), n);
            char head[64];
            snprintf(head, sizeof head, "Offset 0x%06X : modifications :<", off);
            expected += head + std::string(data.begin(), data.end()) + ">\n";
        }
    }  // the destructor writes out the rest
    long size = ftell(f);
    rewind(f);
    std::string out(static_cast<size_t>(size), 0);
    out.resize(fread(&out[0], 1, out.size(), f));
    fclose(f);
    EXPECT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected);
}

TEST(StdoutIpsLog, TextEndsAtTheFirstZeroWhereverItFalls) {
    // Every place of the zero byte in records around the 16-byte steps, and none at all.
    for (uint32_t n = 1; n <= 48; ++n) {
        for (uint32_t zero = 0; zero <= n; ++zero) {
            Bytes data(n);
            for (uint32_t i = 0; i < n; ++i) data[i] = uint8_t('A' + i % 26);
            if (zero < n) data[zero] = 0;
            if (zero + 1 < n) data[n - 1] = 0;  // a later zero changes nothing
            FILE* f = tmpfile();
            ASSERT_NE(f, nullptr);
            {
                StdoutIpsLog log(f);
                log.OnRecord(0x42, data.data(), n);
            }
            rewind(f);
            std::string out(256, 0);
            out.resize(fread(&out[0], 1, out.size(), f));
            fclose(f);
            const std::string text(data.begin(), data.begin() + zero);
            ASSERT_EQ(out, "Offset 0x000042 : modifications :<" + text + ">\n") << n << " bytes, zero at " << zero;
        }
    }
}

TEST(StdoutIpsLog, LinesAreExact) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    StdoutIpsLog log(f);
    const uint8_t plain[] = {'a', 'b', 'c'};
    const uint8_t withZero[] = {'x', 0, 'y'};
    const uint8_t latin[] = {0xE0, 0xE9};
    log.OnRecord(0x1234, plain, 3);
    log.OnRecord(0, withZero, 3);
    log.OnRecord(0xABCDEF, latin, 2);
    log.OnRecord(7, plain, 2);  // never past the record's own size
    log.Flush();
    StdoutIpsLog::PatchNotFound(f, "C:\\ips\\x.ips");
    rewind(f);
    std::string out(4096, 0);
    out.resize(fread(&out[0], 1, out.size(), f));
    fclose(f);
    // The stream is binary here, so each line ends in a lone LF.
    EXPECT_EQ(out,
              "Offset 0x001234 : modifications :<abc>\n"
              "Offset 0x000000 : modifications :<x>\n"
              "Offset 0xABCDEF : modifications :<\xE0\xE9>\n"
              "Offset 0x000007 : modifications :<ab>\n"
              "Fichier IPS <C:\\ips\\x.ips> introuvable\n");
}
