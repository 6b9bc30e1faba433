// Reading and copying byte ranges of real files: the bytes that arrive, the chunks they come
// in, what a bad range or path leaves behind, and that the shown file is never saved over.

#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fileaccess/CFileRange.h"
#include "fileaccess/CFileWindow.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestPaths.h"

namespace {

constexpr LONGLONG kFileSize = 300000;
constexpr LONGLONG GiB = 1LL << 30;
const char kOldTarget[] = "the target's old content";

// The byte every fixture holds at a file offset: no two neighbouring chunks look alike.
char PatternAt(LONGLONG n) { return static_cast<char>(n ^ (n >> 8) ^ (n >> 16) ^ (n >> 32)); }

std::string Pattern(LONGLONG nFirst, LONGLONG nCount) {
    std::string s(static_cast<size_t>(nCount), '\0');
    for (LONGLONG i = 0; i < nCount; ++i) s[static_cast<size_t>(i)] = PatternAt(nFirst + i);
    return s;
}

std::vector<std::pair<CFileRange::Transfer, DWORD>> g_transfers;
void RecordTransfer(CFileRange::Transfer kind, DWORD dwBytes) { g_transfers.emplace_back(kind, dwBytes); }

class FileRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_transfers.clear();
        m_source = m_dir.File("Shown Source File.bin");
        ASSERT_TRUE(testpaths::WriteFileBytes(m_source, Pattern(0, kFileSize)));
    }
    void TearDown() override { CFileRange::SetObserverForTesting(nullptr); }

    testpaths::TempDir m_dir;
    std::string m_source;
};

// What the target holds after a copy that was asked to replace an existing one.
enum class Target { HoldsTheRange, Untouched, Removed };

struct RangeCase {
    const char* what;
    LONGLONG nFirst, nCount;
    DWORD dwChunkKiB;
    BOOL bOk;
    Target target;
};

const RangeCase kRanges[] = {
    {"start", 0, 100, 64, TRUE, Target::HoldsTheRange},
    {"middle over chunk edges", 100000, 70000, 64, TRUE, Target::HoldsTheRange},
    {"to the end", kFileSize - 1000, 1000, 64, TRUE, Target::HoldsTheRange},
    {"whole file", 0, kFileSize, 64, TRUE, Target::HoldsTheRange},
    {"many small chunks", 12345, 100000, 1, TRUE, Target::HoldsTheRange},
    {"nothing", 10, 0, 64, TRUE, Target::HoldsTheRange},
    {"runs past the end", kFileSize - 10, 11, 64, FALSE, Target::Removed},
    {"far past the end", kFileSize - 100000, 200000, 64, FALSE, Target::Removed},
    {"starts beyond the end", kFileSize + 5, 1, 64, FALSE, Target::Removed},
    {"negative offset", -1, 10, 64, FALSE, Target::Untouched},
    {"negative count", 0, -1, 64, FALSE, Target::Untouched},
    {"huge negative count", 0, LLONG_MIN, 64, FALSE, Target::Untouched},
    {"no chunk", 0, 100, 0, FALSE, Target::Untouched},
    {"chunk too big to count in bytes", 0, 100, 0x400000, FALSE, Target::Untouched},
};

TEST_F(FileRangeTest, ReadFillsExactlyTheRange) {
    const size_t kGuard = 64;
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.what);
        const size_t nBuffer = c.nCount > 0 ? static_cast<size_t>(c.nCount) : 0;
        std::vector<BYTE> buffer(nBuffer + kGuard, 0xA5);
        EXPECT_EQ(c.bOk, CFileRange::Read(buffer.data(), m_source.c_str(), c.dwChunkKiB, c.nFirst, c.nCount));
        if (c.bOk) {
            EXPECT_EQ(Pattern(c.nFirst, c.nCount), std::string(buffer.begin(), buffer.begin() + nBuffer));
        }
        // Never beyond the count; nothing at all for a range it refuses.
        const size_t nUntouchedFrom = c.target == Target::Untouched ? 0 : nBuffer;
        for (size_t i = nUntouchedFrom; i < buffer.size(); ++i) ASSERT_EQ(0xA5, buffer[i]) << i;
    }
}

TEST_F(FileRangeTest, ReadRefusesACountThatNoBufferCanHold) {
    // Beyond the address space of this process: reading would run off the end of the buffer.
    std::vector<BYTE> buffer(64, 0xA5);
    EXPECT_FALSE(CFileRange::Read(buffer.data(), m_source.c_str(), 64, 0, 1LL << 40));
    EXPECT_EQ(std::vector<BYTE>(64, 0xA5), buffer);
}

TEST_F(FileRangeTest, CopyWritesTheRangeOrLeavesNoPartialTarget) {
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.what);
        const std::string target = m_dir.File("saved.txt");
        ASSERT_TRUE(testpaths::WriteFileBytes(target, kOldTarget));
        EXPECT_EQ(c.bOk, CFileRange::Copy(target.c_str(), m_source.c_str(), c.dwChunkKiB, c.nFirst, c.nCount));
        bool bExists = false;
        const std::string content = testpaths::ReadFileBytes(target, &bExists);
        switch (c.target) {
        case Target::HoldsTheRange:
            EXPECT_EQ(Pattern(c.nFirst, c.nCount), content);
            break;
        case Target::Untouched:
            EXPECT_EQ(kOldTarget, content);
            break;
        case Target::Removed:
            EXPECT_FALSE(bExists) << content.size() << " bytes left";
            break;
        }
        EXPECT_EQ(Pattern(0, kFileSize), testpaths::ReadFileBytes(m_source));
    }
}

TEST_F(FileRangeTest, RangesBeyondFourGiBInASparseFile) {
    const LONGLONG nSize = 5 * GiB + 1234;
    const LONGLONG nAcross4GiB = 4 * GiB - 70000;  // 150,000 bytes that straddle the 32-bit edge
    const LONGLONG nTail = nSize - 100;
    const std::string big = m_dir.File("big.bin");
    ASSERT_TRUE(testpaths::WriteSparseFile(big, nSize, {{nAcross4GiB, Pattern(nAcross4GiB, 150000)},
                                                        {nTail, Pattern(nTail, 100)}}));
    struct Case {
        LONGLONG nFirst, nCount;
        BOOL bOk;
    } const cases[] = {
        {nAcross4GiB, 150000, TRUE},
        {nTail, 100, TRUE},
        {nTail, 101, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFirst);
        std::vector<BYTE> buffer(static_cast<size_t>(c.nCount));
        EXPECT_EQ(c.bOk, CFileRange::Read(buffer.data(), big.c_str(), 64, c.nFirst, c.nCount));
        if (c.bOk) {
            EXPECT_EQ(Pattern(c.nFirst, c.nCount), std::string(buffer.begin(), buffer.end()));
        }

        const std::string target = m_dir.File("part.bin");
        EXPECT_EQ(c.bOk, CFileRange::Copy(target.c_str(), big.c_str(), 64, c.nFirst, c.nCount));
        bool bExists = false;
        const std::string content = testpaths::ReadFileBytes(target, &bExists);
        if (c.bOk) {
            EXPECT_EQ(Pattern(c.nFirst, c.nCount), content);
        } else {
            EXPECT_FALSE(bExists);
        }
    }
}

TEST_F(FileRangeTest, ABadPathFailsWithoutLeavingATarget) {
    const std::string missing = m_dir.File("missing.bin");
    const std::string target = m_dir.File("saved.txt");
    BYTE buffer[16];
    EXPECT_FALSE(CFileRange::Read(buffer, missing.c_str(), 64, 0, sizeof buffer));
    EXPECT_FALSE(CFileRange::Read(buffer, "", 64, 0, sizeof buffer));

    // A missing source: no target appears, and an existing one is kept.
    EXPECT_FALSE(CFileRange::Copy(target.c_str(), missing.c_str(), 64, 0, 10));
    EXPECT_FALSE(testpaths::FileExists(target));
    ASSERT_TRUE(testpaths::WriteFileBytes(target, kOldTarget));
    EXPECT_FALSE(CFileRange::Copy(target.c_str(), missing.c_str(), 64, 0, 10));
    EXPECT_EQ(kOldTarget, testpaths::ReadFileBytes(target));

    const std::string inMissingFolder = m_dir.File("no such folder\\saved.txt");
    EXPECT_FALSE(CFileRange::Copy(inMissingFolder.c_str(), m_source.c_str(), 64, 0, 10));
    EXPECT_FALSE(testpaths::FileExists(inMissingFolder));
    EXPECT_FALSE(CFileRange::Copy(m_dir.Path().c_str(), m_source.c_str(), 64, 0, 10));  // a folder
    EXPECT_FALSE(CFileRange::Copy("", m_source.c_str(), 64, 0, 10));
}

TEST_F(FileRangeTest, SavingOneHundredFiftyThousandBytesTakesThreeChunks) {
    using T = CFileRange::Transfer;
    CFileRange::SetObserverForTesting(&RecordTransfer);
    const std::string target = m_dir.File("saved.txt");
    ASSERT_TRUE(CFileRange::Copy(target.c_str(), m_source.c_str(), 64, 1000, 150000));
    const std::vector<std::pair<T, DWORD>> copied = {{T::Read, 65536}, {T::Write, 65536}, {T::Read, 65536},
                                                     {T::Write, 65536}, {T::Read, 18928}, {T::Write, 18928}};
    EXPECT_EQ(copied, g_transfers);
    EXPECT_EQ(Pattern(1000, 150000), testpaths::ReadFileBytes(target));

    g_transfers.clear();
    std::vector<BYTE> buffer(150000);
    ASSERT_TRUE(CFileRange::Read(buffer.data(), m_source.c_str(), 64, 1000, 150000));
    const std::vector<std::pair<T, DWORD>> read = {{T::Read, 65536}, {T::Read, 65536}, {T::Read, 18928}};
    EXPECT_EQ(read, g_transfers);
}

// Another program cuts the source short while it is being saved.
std::string g_cutSource;
void CutSourceAfterFirstRead(CFileRange::Transfer kind, DWORD dwBytes) {
    RecordTransfer(kind, dwBytes);
    if (kind != CFileRange::Transfer::Write || g_transfers.size() != 2) return;
    HANDLE h = CreateFileA(g_cutSource.c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER li;
    li.QuadPart = 70000;
    SetFilePointerEx(h, li, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
}

TEST_F(FileRangeTest, ASourceCutShortDuringTheCopyLeavesNoPartialTarget) {
    g_cutSource = m_source;
    CFileRange::SetObserverForTesting(&CutSourceAfterFirstRead);
    const std::string target = m_dir.File("saved.txt");
    EXPECT_FALSE(CFileRange::Copy(target.c_str(), m_source.c_str(), 64, 0, 150000));
    ASSERT_GE(g_transfers.size(), 4u);
    EXPECT_EQ(65536u, g_transfers[1].second) << "a chunk was written before the cut";
    EXPECT_EQ(70000u - 65536u, g_transfers[2].second);
    EXPECT_FALSE(testpaths::FileExists(target));
}

// The shown file under every name it answers to, open in the viewer's window or not.
TEST_F(FileRangeTest, TheSourceIsNeverSavedOverWhateverItsSpelling) {
    char szShort[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA(m_source.c_str(), szShort, MAX_PATH));
    ASSERT_NE(m_source, szShort) << "a long name has a separate short one";
    const std::string dir = m_dir.Path();
    const std::string folder = dir.substr(dir.find_last_of('\\') + 1);
    std::string upper = m_source;
    CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
    const std::string link = m_dir.File("another link.bin");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), m_source.c_str(), nullptr));

    const std::pair<const char*, std::string> spellings[] = {
        {"the same", m_source},
        {"other case", upper},
        {"short name", szShort},
        {"detour", dir + "\\..\\" + folder + "\\.\\Shown Source File.bin"},
        {"another link", link},
    };
    for (bool bShown : {false, true}) {
        CFileWindow window;
        if (bShown) {
            ASSERT_TRUE(window.Open(m_source.c_str()));
        }
        for (const auto& s : spellings) {
            SCOPED_TRACE(std::string(s.first) + (bShown ? ", shown" : ", not shown"));
            EXPECT_TRUE(CFileRange::IsSameFile(s.second.c_str(), m_source.c_str()));
            EXPECT_TRUE(CFileRange::IsSameFile(m_source.c_str(), s.second.c_str()));
            EXPECT_FALSE(CFileRange::Copy(s.second.c_str(), m_source.c_str(), 64, 10, 1000));
            EXPECT_EQ(Pattern(0, kFileSize), testpaths::ReadFileBytes(m_source));
        }
        // The shown file is read through a second opening beside the window's own.
        const std::string target = m_dir.File("saved.txt");
        EXPECT_FALSE(CFileRange::IsSameFile(target.c_str(), m_source.c_str()));
        EXPECT_TRUE(CFileRange::Copy(target.c_str(), m_source.c_str(), 64, 10, 1000));
        EXPECT_EQ(Pattern(10, 1000), testpaths::ReadFileBytes(target));
        if (bShown) {
            EXPECT_EQ(PatternAt(0), static_cast<char>(window.View()[0]));
        }
    }
}

TEST_F(FileRangeTest, OnlyTheSameExistingFileIsTheSame) {
    const std::string twin = m_dir.File("twin.bin");
    ASSERT_TRUE(testpaths::WriteFileBytes(twin, Pattern(0, kFileSize)));
    const std::string missing = m_dir.File("missing.bin");
    EXPECT_FALSE(CFileRange::IsSameFile(twin.c_str(), m_source.c_str())) << "same bytes, another file";
    EXPECT_FALSE(CFileRange::IsSameFile(missing.c_str(), m_source.c_str()));
    EXPECT_FALSE(CFileRange::IsSameFile(missing.c_str(), missing.c_str()));
    EXPECT_FALSE(CFileRange::IsSameFile(m_dir.Path().c_str(), m_source.c_str()));
    EXPECT_FALSE(CFileRange::IsSameFile("", m_source.c_str()));
    EXPECT_FALSE(CFileRange::IsSameFile(nullptr, m_source.c_str()));
}

}  // namespace
