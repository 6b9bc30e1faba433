#include <gtest/gtest.h>

#include <string>

#include "patcher/ips/StdioIpsSource.h"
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
    // Reads and in-place takes mixed, across block ends and with the largest record sizes.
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
            const uint8_t* p = src.TakeBuffered(piece.n);
            if (piece.n > left) {
                // Nothing is consumed: the rest still reads.
                ASSERT_EQ(p, nullptr) << "take " << i;
                continue;
            }
            ASSERT_NE(p, nullptr) << "take " << i;
            got.append(reinterpret_cast<const char*>(p), piece.n);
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
    EXPECT_EQ(src.TakeBuffered(1), nullptr);
}

TEST(StdioIpsSource, MissingFileIsNotOpen) {
    testpaths::TempDir dir;
    StdioIpsSource src(dir.File("none.ips").c_str());
    EXPECT_FALSE(src.IsOpen());
    char c;
    EXPECT_EQ(src.Read(&c, 1), 0u);
}
