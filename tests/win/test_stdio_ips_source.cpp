#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "patcher/engine/IpsApplier.h"
#include "patcher/engine/StdioIpsSource.h"
#include "tests/support/IpsText.h"
#include "tests/support/TestPaths.h"

TEST(StdioIpsSource, ReadsInAnyPiecesAcrossItsBlocks) {
    testpaths::TempDir dir;
    std::string content(3 * StdioIpsSource::kBlockSize + 777, '\0');
    uint32_t x = 1;
    for (char& c : content) c = char((x = x * 1664525u + 1013904223u) >> 24);
    std::string path = dir.File("p.ips");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, content));

    StdioIpsSource src(path.c_str());
    ASSERT_TRUE(src.IsOpen());
    // Reads and takes of what the block shows mixed, across block ends and with the largest
    // record sizes.
    struct Piece {
        size_t n;
        bool inPlace;
    } pieces[] = {{5, true},     {3, false},     {2, true},  {1, true},      {70000, false}, {2, true},
                  {65535, true}, {65536, false}, {1, false}, {65535, true},  {3, true},      {100000, false},
                  {60000, true}, {60000, true},  {7, false}, {131072, true}, {9, true}};
    std::string got;
    for (size_t i = 0; got.size() < content.size(); ++i) {
        const Piece& piece = pieces[i % (sizeof pieces / sizeof *pieces)];
        const size_t left = content.size() - got.size();
        if (piece.inPlace) {
            size_t held = 0;
            const uint8_t* p = src.PeekBuffered(&held);
            ASSERT_NE(p, nullptr) << "peek " << i;
            ASSERT_LE(held, left) << "peek " << i;
            const size_t n = std::min(piece.n, held);
            got.append(reinterpret_cast<const char*>(p), n);
            src.Skip(n);
            continue;
        }
        std::string buf(piece.n, '\0');
        size_t n = src.Read(&buf[0], piece.n);
        ASSERT_EQ(n, std::min(piece.n, left)) << "read " << i;
        got.append(buf, 0, n);
    }
    EXPECT_TRUE(got == content);
    char c;
    EXPECT_EQ(src.Read(&c, 1), 0u);
    size_t held = 1;
    src.PeekBuffered(&held);
    EXPECT_EQ(held, 0u);
}

TEST(StdioIpsSource, MissingFileIsNotOpen) {
    testpaths::TempDir dir;
    StdioIpsSource src(dir.File("none.ips").c_str());
    EXPECT_FALSE(src.IsOpen());
    char c;
    EXPECT_EQ(src.Read(&c, 1), 0u);
}

namespace {
// Reads only: the engine's way for a source that holds nothing.
class ReadOnlySource : public IpsSource {
public:
    explicit ReadOnlySource(const std::string& b) : m_b(b) {}
    size_t Read(void* p, size_t n) override {
        size_t k = std::min(n, m_b.size() - m_pos);
        std::memcpy(p, m_b.data() + m_pos, k);
        m_pos += k;
        return k;
    }

private:
    const std::string& m_b;
    size_t m_pos = 0;
};

struct ListLog : IpsLog {
    std::vector<std::pair<uint32_t, std::string>> lines;
    void OnRecord(uint32_t off, const uint8_t* p, uint32_t n) override {
        lines.emplace_back(off, std::string(reinterpret_cast<const char*>(p), n));
    }
};
}  // namespace

TEST(StdioIpsSource, EngineAppliesRecordsLyingAcrossBlockEndsAsFromPlainReads) {
    // Records of every kind and size, many of them across the ends of the read-ahead block,
    // applied from the file (in place and across refills) and from plain reads must agree.
    uint32_t x = 99;
    auto rnd = [&x] { return (x = x * 1664525u + 1013904223u) >> 8; };
    std::vector<IpsText::Rec> recs;
    for (int i = 0; i < 4000; ++i) {
        uint32_t offset = rnd() % 0x60000;
        if (offset == 0x454F46) ++offset;
        const uint32_t kind = rnd() % 10;
        if (kind == 0) {
            const uint16_t count = static_cast<uint16_t>(rnd() % 3000);
            recs.push_back({offset, "", count, char(rnd())});
            continue;
        }
        const uint32_t size = kind == 1 ? 60000 + rnd() % 5536 : 1 + rnd() % (kind < 5 ? 16 : 700);
        std::string data;
        for (uint32_t k = 0; k < size; ++k) data += char(rnd());
        recs.push_back({offset, data, 0, 0});
    }
    const std::string patch = IpsText::Encode(recs);
    ASSERT_GT(patch.size(), 5 * StdioIpsSource::kBlockSize);
    testpaths::TempDir dir;
    const std::string path = dir.File("p.ips");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, patch));

    RomImage fromFile, fromReads;
    ASSERT_TRUE(fromFile.AllocateInitial());
    ASSERT_TRUE(fromReads.AllocateInitial());
    ListLog fileLog, readLog;
    StdioIpsSource src(path.c_str());
    ASSERT_EQ(IpsApplier::Apply(src, fromFile, &fileLog), IpsResult::Applied);
    ReadOnlySource reads(patch);
    ASSERT_EQ(IpsApplier::Apply(reads, fromReads, &readLog), IpsResult::Applied);
    ASSERT_EQ(fromFile.Size(), fromReads.Size());
    EXPECT_EQ(std::memcmp(fromFile.Data(), fromReads.Data(), fromFile.Size()), 0);
    EXPECT_TRUE(fileLog.lines == readLog.lines);
    EXPECT_GT(fileLog.lines.size(), 3000u);

    // Cut near the ends of blocks, both ways end in the parse error.
    for (size_t cut : {StdioIpsSource::kBlockSize - 1, StdioIpsSource::kBlockSize, StdioIpsSource::kBlockSize + 3,
                       2 * StdioIpsSource::kBlockSize + 7, patch.size() - 1}) {
        const std::string shortPatch = patch.substr(0, cut);
        ASSERT_TRUE(testpaths::WriteFileBytes(path, shortPatch));
        RomImage a, b;
        ASSERT_TRUE(a.AllocateInitial());
        ASSERT_TRUE(b.AllocateInitial());
        StdioIpsSource cutSrc(path.c_str());
        EXPECT_EQ(IpsApplier::Apply(cutSrc, a, nullptr), IpsResult::ParseError) << "cut at " << cut;
        ReadOnlySource cutReads(shortPatch);
        EXPECT_EQ(IpsApplier::Apply(cutReads, b, nullptr), IpsResult::ParseError) << "cut at " << cut;
    }
}
