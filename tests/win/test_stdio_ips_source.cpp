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
    const size_t pieces[] = {5, 3, 2, 1, 70000, 2, 65536, 65535, 1, 3, 100000};
    std::string got;
    for (size_t i = 0; got.size() < content.size(); ++i) {
        size_t want = pieces[i % (sizeof pieces / sizeof *pieces)];
        std::string buf(want, '\0');
        size_t n = src.Read(&buf[0], want);
        size_t left = content.size() - got.size();
        ASSERT_EQ(n, std::min(want, left)) << "read " << i;
        got.append(buf, 0, n);
    }
    EXPECT_TRUE(got == content);
    char c;
    EXPECT_EQ(src.Read(&c, 1), 0u);
}

TEST(StdioIpsSource, MissingFileIsNotOpen) {
    testpaths::TempDir dir;
    StdioIpsSource src(dir.File("none.ips").c_str());
    EXPECT_FALSE(src.IsOpen());
    char c;
    EXPECT_EQ(src.Read(&c, 1), 0u);
}
