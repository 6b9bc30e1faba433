// Finds through a mapped window of their own on real files: matches across slices and views
// in both directions, the last bytes of an 8 GiB sparse file, and the system's case folds.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/SparseFile.h"
#include "tests/support/TestPaths.h"
#include "viewer/modes/CFileFindSource.h"
#include "viewer/modes/FindFoldTables.h"
#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/TextFind.h"

namespace {

constexpr LONGLONG GiB = 1LL << 30;

FindNeedle Needle(const std::string& text, FindNeedle::Fold fold = FindNeedle::Fold::None, unsigned nUnit = 1) {
    FindNeedle n;
    n.bytes.assign(text.begin(), text.end());
    n.fold = fold;
    n.nUnit = nUnit;
    n.pByteFold = FindFoldTables::AnsiBytes();
    n.pUnitFold = FindFoldTables::Utf16Units();
    return n;
}

// The match's offset, or -1; the source must not have lost a read on the way.
LONGLONG FindIn(CFileFindSource& source, const FindNeedle& needle, LONGLONG nFrom, bool bForward) {
    TextFind find(needle, source.GetFileSize(), nFrom, bForward);
    TextFind::State s;
    while ((s = find.Step(source, CFileFindSource::kSliceBytes)) == TextFind::State::Running) {
    }
    EXPECT_NE(TextFind::State::ReadFailed, s);
    EXPECT_FALSE(source.ReadFailed());
    return s == TextFind::State::Found ? find.MatchOffset() : -1;
}

TEST(TextFindFileTest, FindsEachMatchAcrossSlicesAndViewsBothWays) {
    testpaths::TempDir dir;
    const std::string path = dir.File("needles.txt");
    constexpr LONGLONG kSize = 2 * CFileFindSource::kWindowBytes + 12345;
    // Across the first slice's end, across the first view's end, and the file's last bytes.
    const LONGLONG kAt[] = {CFileFindSource::kSliceBytes - 3, CFileFindSource::kWindowBytes - 3, kSize - 6};
    std::string file(kSize, '.');
    for (LONGLONG n : kAt) file.replace(static_cast<size_t>(n), 6, "needle");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, file));

    CFileFindSource source;
    ASSERT_TRUE(source.Open(path.c_str()));
    const FindNeedle needle = Needle("needle");
    LONGLONG nFrom = 0;
    for (LONGLONG n : kAt) {
        EXPECT_EQ(n, FindIn(source, needle, nFrom, true));
        nFrom = n + 1;
    }
    EXPECT_EQ(-1, FindIn(source, needle, nFrom, true));
    nFrom = kSize;
    for (int i = 2; i >= 0; --i) {
        EXPECT_EQ(kAt[i], FindIn(source, needle, nFrom, false));
        nFrom = kAt[i] + 5;
    }
    EXPECT_EQ(-1, FindIn(source, needle, nFrom, false));
}

TEST(TextFindFileTest, FindsTheLastBytesOfAnEightGiBSparseFile) {
    testpaths::TempDir dir;
    const std::string path = dir.File("big.bin");
    const LONGLONG kSize = 8 * GiB;
    ASSERT_TRUE(testpaths::WriteSparseFile(path, kSize, {{kSize - 4, "FIN!"}, {5 * GiB - 2, "FIN?"}}));
    CFileFindSource source;
    ASSERT_TRUE(source.Open(path.c_str()));
    ASSERT_EQ(kSize, source.GetFileSize());
    EXPECT_EQ(kSize - 4, FindIn(source, Needle("fin!", FindNeedle::Fold::ByteTable), kSize - 3 * (1 << 20), true));
    EXPECT_EQ(kSize - 4, FindIn(source, Needle("FIN!"), kSize, false));
    // Backward through some slices to a match far past the 32-bit edge.
    EXPECT_EQ(5 * GiB - 2, FindIn(source, Needle("FIN?"), 5 * GiB + 4 * (1 << 20), false));
}

TEST(TextFindFileTest, FoldsTheSystemsLettersAndNothingElse) {
    struct ByteCase {
        unsigned char a, b;
        bool bSame;
    };
    const ByteCase bytes[] = {{'e', 'E', true}, {0xE9, 0xC9, true}, {0x9A, 0x8A, true},
                              {0xF7, 0xD7, false}, {'1', '!', false}, {0, 0, true}};
    const uint8_t* t = FindFoldTables::AnsiBytes();
    for (const ByteCase& c : bytes) EXPECT_EQ(c.bSame, t[c.a] == t[c.b]) << int{c.a} << " " << int{c.b};

    struct UnitCase {
        WCHAR a, b;
        bool bSame;
    };
    const UnitCase units[] = {{L'a', L'A', true}, {0x3B1, 0x391, true}, {0x434, 0x414, true},
                              {0xE9, 0xC9, true}, {L'x', L'y', false}, {0x3B1, L'a', false}};
    const uint16_t* u = FindFoldTables::Utf16Units();
    for (const UnitCase& c : units) EXPECT_EQ(c.bSame, u[c.a] == u[c.b]) << c.a << " " << c.b;
    EXPECT_EQ(0xD800, u[0xD800]);
    EXPECT_EQ(0xDFFF, u[0xDFFF]);
}

}  // namespace
