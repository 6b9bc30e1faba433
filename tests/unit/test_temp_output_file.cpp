// The output's temporary file: the final name changes only at a commit that succeeds, and
// every other way out leaves the folder as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include "patcher/engine/TempOutputFile.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class Folder {
public:
    Folder() {
        static int s_nCount = 0;
        const fs::path base = fs::temp_directory_path();
        do {
            m_path = base / ("vortane-output-" + std::to_string(++s_nCount) + "-" + std::to_string(uintptr_t(this)));
        } while (!fs::create_directory(m_path));
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string File(const char* name) const { return (m_path / name).string(); }
    Strings Names() const {
        Strings names;
        for (const auto& e : fs::directory_iterator(m_path)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    fs::path m_path;
};

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Get(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool Write(TempOutputFile& out, const std::string& bytes) {
    return out.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(TempOutputFile, TheFinalNameChangesOnlyAtTheCommitAndThenWhole) {
    Folder dir;
    const std::string final = dir.File("patched.gba");
    Put(final, "an earlier, longer output");
    {
        TempOutputFile out(final.c_str());
        EXPECT_EQ(dir.Names(), Strings{"patched.gba"}) << "nothing is made before the first write";
        ASSERT_TRUE(Write(out, "new "));
        ASSERT_TRUE(Write(out, ""));
        ASSERT_TRUE(Write(out, "bytes"));
        EXPECT_EQ(Get(final), "an earlier, longer output");
        EXPECT_EQ(dir.Names().size(), 2u);
        EXPECT_NE(out.TempPath(), "");
        EXPECT_EQ(fs::path(out.TempPath()).parent_path(), fs::path(final).parent_path());
        ASSERT_TRUE(out.Commit());
        EXPECT_EQ(out.TempPath(), "");
    }
    EXPECT_EQ(Get(final), "new bytes");
    EXPECT_EQ(dir.Names(), Strings{"patched.gba"});
}

TEST(TempOutputFile, EveryWayOutWithoutACommitLeavesTheFolderAsItWas) {
    Folder dir;
    const std::string final = dir.File("patched.gba");
    Put(final, "earlier");
    {
        TempOutputFile out(final.c_str());
        ASSERT_TRUE(Write(out, "half of it"));
    }
    EXPECT_EQ(Get(final), "earlier");
    EXPECT_EQ(dir.Names(), Strings{"patched.gba"});

    // A folder that is not there: refused at the first write and at the commit.
    TempOutputFile lost(dir.File("no such folder/x.gba").c_str());
    EXPECT_FALSE(Write(lost, "x"));
    EXPECT_FALSE(lost.Commit());
    EXPECT_EQ(dir.Names(), Strings{"patched.gba"});
}

TEST(TempOutputFile, AnEmptyOutputIsAnEmptyFile) {
    Folder dir;
    const std::string final = dir.File("empty.gba");
    Put(final, "earlier");
    TempOutputFile out(final.c_str());
    ASSERT_TRUE(out.Commit());
    EXPECT_TRUE(fs::exists(final));
    EXPECT_EQ(Get(final), "");
    EXPECT_EQ(dir.Names(), Strings{"empty.gba"});
}

#ifndef _WIN32
// A write that fails part way, as a full disk makes it: the file size limit stops it.
TEST(TempOutputFile, AWriteThatFailsPartWayLeavesTheEarlierOutput) {
    Folder dir;
    const std::string final = dir.File("patched.gba");
    const std::string earlier(100000, 'e');
    Put(final, earlier);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldSignal)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit cap = old;
    cap.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cap), 0);
    bool bWritten = true, bCommitted = true;
    {
        TempOutputFile out(final.c_str());
        bWritten = Write(out, std::string(3000, 'a')) && Write(out, std::string(3000, 'b'));
        bCommitted = out.Commit();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(bCommitted);
    (void)bWritten;  // the stream may only find out at its close
    EXPECT_TRUE(Get(final) == earlier);
    EXPECT_EQ(dir.Names(), Strings{"patched.gba"});
}
#endif
