// The mapped file window on real files: where views land, what opening refuses, and that
// nothing of a closed file stays open.

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

#include "fileaccess/CFileWindow.h"
#include "fileaccess/CMemMapFile2.h"

namespace {

constexpr LONGLONG KiB64 = 65536;
constexpr LONGLONG GiB = 1LL << 30;

// The byte every fixture holds at a file offset: no two neighbouring units look alike.
BYTE PatternAt(LONGLONG n) { return static_cast<BYTE>(n ^ (n >> 8) ^ (n >> 16)); }

class FileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        char szTemp[MAX_PATH];
        ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, szTemp));
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::string(szTemp) + "vortane_fw_" + std::to_string(::GetCurrentProcessId()) + "_" +
                info->name();
        for (char& c : m_dir)
            if (c == '/') c = '_';
        ASSERT_TRUE(::CreateDirectoryA(m_dir.c_str(), nullptr)) << m_dir;
    }

    void TearDown() override {
        for (const std::string& f : m_files) ::DeleteFileA(f.c_str());
        ::RemoveDirectoryA(m_dir.c_str());
    }

    std::string PathOf(const char* pszName) {
        std::string path = m_dir + "\\" + pszName;
        m_files.push_back(path);
        return path;
    }

    std::string MakePatternFile(const char* pszName, LONGLONG nSize) {
        std::string path = PathOf(pszName);
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, h);
        std::vector<BYTE> buf(static_cast<size_t>(nSize));
        for (LONGLONG i = 0; i < nSize; ++i) buf[static_cast<size_t>(i)] = PatternAt(i);
        DWORD dwWritten = 0;
        if (nSize > 0) {
            EXPECT_TRUE(::WriteFile(h, buf.data(), static_cast<DWORD>(nSize), &dwWritten, nullptr));
        }
        ::CloseHandle(h);
        return path;
    }

    static void ExpectShowsPattern(const CFileWindow& fw) {
        ASSERT_NE(nullptr, fw.View());
        ASSERT_GT(fw.ViewLength(), 0u);
        EXPECT_EQ(PatternAt(fw.ViewStart()), fw.View()[0]);
        EXPECT_EQ(PatternAt(fw.ViewStart() + fw.ViewLength() - 1), fw.View()[fw.ViewLength() - 1]);
    }

    static void ExpectCopiesMatch(const CFileWindow& fw) {
        EXPECT_EQ(fw.Mapping().View(), fw.View());
        EXPECT_EQ(fw.Mapping().ViewLength(), fw.ViewLength());
        EXPECT_EQ(fw.Mapping().ViewStart(), fw.ViewStart());
        EXPECT_EQ(fw.Mapping().FileSize(), fw.FileSize());
    }

    static void ExpectShowsNoFile(const CFileWindow& fw) {
        EXPECT_EQ(nullptr, fw.View());
        EXPECT_EQ(0u, fw.ViewLength());
        EXPECT_EQ(0, fw.ViewStart());
        EXPECT_EQ(0, fw.FileSize());
        EXPECT_FALSE(fw.Mapping().IsAcquired());
        EXPECT_EQ(nullptr, fw.Mapping().View());
        EXPECT_EQ(nullptr, fw.Mapping().MappingHandle());
        EXPECT_EQ(INVALID_HANDLE_VALUE, fw.Mapping().FileHandle());
        EXPECT_TRUE(fw.Mapping().MappingName().IsEmpty());
    }

    std::string m_dir;
    std::vector<std::string> m_files;
};

struct MappingNameProbe : CMemMapFile2 {
    using CMemMapFile2::MakeMappingName;
};

TEST_F(FileWindowTest, OpenMapsFromTheStartAndSlideLandsOnGranularityBoundaries) {
    struct Case {
        LONGLONG nFileSize, nRequested, nStart;
        DWORD dwLength;
    } const cases[] = {
        {1000, 0, 0, 1000},                    // smaller than the window: mapped whole
        {1000000, 2000000, 851968, 148032},    // beyond the end: ends at the end of the file
        {196618, 196608, 131072, 65546},       // a 10-byte tail takes the unit before it
        {65636, 65586, 65536, 100},            // tail in the second unit: no unit to take
    };
    CFileWindow fw;
    ASSERT_EQ(4 * KiB64, fw.WindowSize()) << "the cases assume a granularity of 65,536";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFileSize);
        const std::string path = MakePatternFile(("f" + std::to_string(n++)).c_str(), c.nFileSize);
        ASSERT_TRUE(fw.Open(path.c_str()));
        EXPECT_EQ(c.nFileSize, fw.FileSize());
        EXPECT_EQ(0, fw.ViewStart());
        EXPECT_EQ(c.nFileSize < fw.WindowSize() ? c.nFileSize : fw.WindowSize(), fw.ViewLength());
        ExpectShowsPattern(fw);

        ASSERT_NE(nullptr, fw.SlideTo(c.nRequested));
        EXPECT_EQ(c.nStart, fw.ViewStart());
        EXPECT_EQ(c.dwLength, fw.ViewLength());
        ExpectCopiesMatch(fw);
        ExpectShowsPattern(fw);
    }
}

TEST_F(FileWindowTest, SlideToTheEndOfAWholeUnitFileMapsTheLastUnit) {
    // A start equal to the size of a file of whole units leaves no rest but the unit before.
    CFileWindow fw;
    ASSERT_TRUE(fw.Open(MakePatternFile("units", 3 * KiB64).c_str()));
    ASSERT_NE(nullptr, fw.SlideTo(3 * KiB64));
    EXPECT_EQ(2 * KiB64, fw.ViewStart());
    EXPECT_EQ(static_cast<DWORD>(KiB64), fw.ViewLength());
    ExpectShowsPattern(fw);
}

TEST_F(FileWindowTest, SlideFailuresLeaveNoReadableViewAndCanBeRetried) {
    CFileWindow fw;
    EXPECT_EQ(nullptr, fw.SlideTo(0)) << "no file open";
    ExpectShowsNoFile(fw);

    ASSERT_TRUE(fw.Open(MakePatternFile("one_unit", KiB64).c_str()));
    // The end of a one-unit file: no rest and no unit before it to take.
    EXPECT_EQ(nullptr, fw.SlideTo(KiB64));
    EXPECT_EQ(nullptr, fw.View());
    EXPECT_EQ(0u, fw.ViewLength()) << "a failed slide must not describe the unmapped view";
    EXPECT_EQ(nullptr, fw.SlideTo(-1)) << "a negative offset is no place in a file";
    EXPECT_EQ(0u, fw.ViewLength());

    ASSERT_NE(nullptr, fw.SlideTo(100));
    EXPECT_EQ(0, fw.ViewStart());
    EXPECT_EQ(static_cast<DWORD>(KiB64), fw.ViewLength());
    ExpectShowsPattern(fw);
}

TEST_F(FileWindowTest, RefusedPathsLeaveNoFileAndKeepThePath) {
    const std::string good = MakePatternFile("good.txt", 500);
    MakePatternFile("empty.txt", 0);
    const std::string emptyFile = m_dir + "\\empty.txt";
    const std::string missing = m_dir + "\\missing.txt";
    for (const std::string& bad : {emptyFile, missing, m_dir}) {
        SCOPED_TRACE(bad);
        CFileWindow fw;
        ASSERT_TRUE(fw.Open(good.c_str()));
        EXPECT_FALSE(fw.Open(bad.c_str()));
        ExpectShowsNoFile(fw);
        EXPECT_EQ(CString(good.c_str()), fw.GetPath());
        EXPECT_EQ(nullptr, fw.SlideTo(0));
    }
}

TEST_F(FileWindowTest, SecondOpenReleasesTheFirstFile) {
    const std::string first = MakePatternFile("first.txt", 700);
    const std::string second = PathOf("second.txt");
    {
        HANDLE h = ::CreateFileA(second.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD dw = 0;
        ::WriteFile(h, "second", 6, &dw, nullptr);
        ::CloseHandle(h);
    }

    CFileWindow fw;
    ASSERT_TRUE(fw.Open(first.c_str()));
    const CString strFirstName = fw.Mapping().MappingName();
    HANDLE hProbe = ::OpenFileMappingA(FILE_MAP_READ, FALSE, strFirstName);
    ASSERT_NE(nullptr, hProbe) << "the mapping object is named after the file";
    ::CloseHandle(hProbe);
    EXPECT_FALSE(::DeleteFileA(first.c_str())) << "an open file is not shared for deletion";

    ASSERT_TRUE(fw.Open(second.c_str()));
    EXPECT_EQ(CString(second.c_str()), fw.GetPath());
    ASSERT_EQ(6u, fw.ViewLength());
    EXPECT_EQ(0, std::memcmp(fw.View(), "second", 6));
    EXPECT_EQ(nullptr, ::OpenFileMappingA(FILE_MAP_READ, FALSE, strFirstName));
    EXPECT_TRUE(::DeleteFileA(first.c_str())) << "the first file is still held";

    fw.Close();
    ExpectShowsNoFile(fw);
    EXPECT_TRUE(::DeleteFileA(second.c_str()));
}

TEST(MappingName, BackslashesBecomeUnderscoresInUpperCase) {
    EXPECT_EQ(CString("C:_IPS_README.TXT"), MappingNameProbe::MakeMappingName("c:\\ips\\readme.txt"));
}

TEST_F(FileWindowTest, SparseFileBeyondFourGiBSlidesToItsEnd) {
    const LONGLONG nSize = 5 * GiB + 1234;
    static const char kMarker[] = "END-OF-THE-5GiB!";
    const LONGLONG nMarkerAt = nSize - 16;
    const std::string path = PathOf("big.bin");
    {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD dw = 0;
        ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &dw, nullptr);
        LARGE_INTEGER li;
        li.QuadPart = nMarkerAt;
        EXPECT_TRUE(::SetFilePointerEx(h, li, nullptr, FILE_BEGIN));
        EXPECT_TRUE(::WriteFile(h, kMarker, 16, &dw, nullptr));
        ::CloseHandle(h);
    }

    struct Case {
        LONGLONG nRequested, nStart;
        DWORD dwLength;
    } const cases[] = {
        {nSize, 5 * GiB - KiB64, 1234 + KiB64},           // the short tail and the unit before
        {10 * GiB, 5 * GiB - 2 * KiB64, 1234 + 2 * KiB64},  // half a window back from the end
    };
    CFileWindow fw;
    ASSERT_TRUE(fw.Open(path.c_str()));
    EXPECT_EQ(nSize, fw.FileSize());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRequested);
        ASSERT_NE(nullptr, fw.SlideTo(c.nRequested));
        EXPECT_EQ(c.nStart, fw.ViewStart());
        ASSERT_EQ(c.dwLength, fw.ViewLength());
        EXPECT_EQ(nSize, fw.ViewStart() + fw.ViewLength());
        EXPECT_EQ(0, std::memcmp(fw.View() + (nMarkerAt - fw.ViewStart()), kMarker, 16));
    }
}

}  // namespace

namespace {

bool WriteBytes(const std::string& path, const std::string& bytes, DWORD dwDisposition = CREATE_ALWAYS) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    if (dwDisposition == OPEN_EXISTING) ::SetFilePointer(h, 0, nullptr, FILE_END);
    DWORD dw = 0;
    const BOOL bOk = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &dw, nullptr);
    ::CloseHandle(h);
    return bOk && dw == bytes.size();
}

std::string Shown(const CFileWindow& fw) {
    return fw.View() ? std::string(reinterpret_cast<const char*>(fw.View()), fw.ViewLength()) : std::string();
}

}  // namespace

// Two windows open at once, each on a path whose mapping name the other's gives too (or on the
// same file at another size): each shows its own file, whole.
TEST_F(FileWindowTest, EachOpeningShowsItsOwnFileWhateverItsMappingName) {
    const std::string flat = PathOf("x_y.txt");
    const std::string sub = m_dir + "\\x";
    ASSERT_TRUE(::CreateDirectoryA(sub.c_str(), nullptr));
    const std::string nested = sub + "\\y.txt";
    const std::string grown = PathOf("grown.txt");
    ASSERT_TRUE(WriteBytes(flat, "flat file"));
    ASSERT_TRUE(WriteBytes(nested, "the nested file, longer"));
    ASSERT_TRUE(WriteBytes(grown, "short"));

    struct {
        const char* name;
        std::string first, second;
        std::string append;  // added to the second file while the first window is open
        std::string firstShows, secondShows;
    } cases[] = {
        {"same_name_other_file", flat, nested, "", "flat file", "the nested file, longer"},
        {"same_file_grown", grown, grown, " and then longer", "short", "short and then longer"},
        {"same_file_same_size", flat, flat, "", "flat file", "flat file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFileWindow first, second;
        ASSERT_TRUE(first.Open(c.first.c_str()));
        if (!c.append.empty()) ASSERT_TRUE(WriteBytes(c.second, c.append, OPEN_EXISTING));
        ASSERT_TRUE(second.Open(c.second.c_str()));
        EXPECT_EQ(Shown(first), c.firstShows);
        EXPECT_EQ(Shown(second), c.secondShows);
        EXPECT_EQ(second.FileSize(), static_cast<LONGLONG>(c.secondShows.size()));
        // A name already taken is not used again: the first opening keeps the file's own name.
        EXPECT_EQ(first.Mapping().MappingName(), MappingNameProbe::MakeMappingName(c.first.c_str()));
    }
    ::DeleteFileA(nested.c_str());
    ::RemoveDirectoryA(sub.c_str());
}
