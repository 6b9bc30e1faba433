// The directory scanner over small fixture trees on the real file system.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/CDirScanner.h"
#include "framework/UniqueHandle.h"
#include "tests/support/ScannerFixture.h"
#include "tests/support/TestPaths.h"

using scannerfixture::MakeEntries;
using testpaths::TempDir;

namespace {

std::vector<std::string> Folders(const CDirScanner& s) {
    return std::vector<std::string>(s.m_arrFolders.begin(), s.m_arrFolders.end());
}

// Entry paths in the file system's order, or sorted where a test must not depend on it.
std::vector<std::string> EntryPaths(const CDirScanner& s, bool bSorted = false) {
    std::vector<std::string> paths;
    for (const CDirEntry& e : s.m_arrEntries) paths.push_back(std::string(e.m_strPath));
    if (bSorted) std::sort(paths.begin(), paths.end());
    return paths;
}

bool SameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

}  // namespace

TEST(DirScanner, CollectsFoldersChildrenFirstAndTheRootLast) {
    TempDir dir;
    const std::string b = dir.Path();
    ASSERT_TRUE(MakeEntries(b, {"A\\", "A\\A1\\", "A\\A2\\", "A\\A2\\deep.ips", "A\\file.ips",
                                "C\\", "top.ips"}));
    const std::vector<std::string> expected = {b + "\\A\\A1", b + "\\A\\A2", b + "\\A",
                                               b + "\\C", b};
    // However the root is spelt, it is stored and used without its trailing separators.
    for (const std::string& root : {b, b + "\\", b + "\\\\ \\ \t"}) {
        SCOPED_TRACE("root \"" + root + "\"");
        CDirScanner scanner;
        EXPECT_TRUE(scanner.ScanFolders(root.c_str(), TRUE));
        EXPECT_EQ(std::string(scanner.m_strRoot), b);
        EXPECT_EQ(Folders(scanner), expected);
    }
}

TEST(DirScanner, WithoutRecursionTheStrippedRootIsTheOnlyFolder) {
    TempDir dir;
    ASSERT_TRUE(MakeEntries(dir.Path(), {"sub\\", "a.ips"}));
    const std::string missing = dir.File("missing");
    struct Case {
        std::string root;
        BOOL recursive;
        std::string folder;                 // the one folder collected
        const char* pattern;
        std::vector<std::string> entries;   // what ScanFiles(pattern, TRUE, TRUE) lists
    } cases[] = {
        {dir.Path() + "\\ ", FALSE, dir.Path(), "*", {dir.File("a.ips"), dir.File("sub")}},
        {"C:\\", FALSE, "C:", "windows", {"C:\\windows"}},   // a drive root is stored as C:
        {"", FALSE, "", "*", {}},                            // an empty folder path is skipped
        {missing, TRUE, missing, "*", {}},                   // nothing to search is no error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("root \"" + c.root + "\"");
        CDirScanner scanner;
        EXPECT_TRUE(scanner.ScanFolders(c.root.c_str(), c.recursive));
        EXPECT_EQ(Folders(scanner), std::vector<std::string>{c.folder});
        EXPECT_TRUE(scanner.ScanFiles(c.pattern, TRUE, TRUE));
        EXPECT_EQ(EntryPaths(scanner, true), c.entries);
    }
}

TEST(DirScanner, PatternAndFlagsChooseTheEntries) {
    TempDir dir;
    const std::string p = dir.Path();
    ASSERT_TRUE(MakeEntries(p, {"0042_title.ips", "title_v1.42.ips", "hack-42.ips", "name42.txt",
                                "other.ips", "x42.ips\\", "x42.ips\\inner42.ips"}));
    CString negative;
    negative.Format("*%d*.ips", -42);
    struct Case {
        const char* pattern;
        BOOL files, folders;
        std::vector<std::string> names;   // sorted
    } cases[] = {
        {"*42*.ips", TRUE, FALSE, {"0042_title.ips", "hack-42.ips", "title_v1.42.ips"}},
        {"*42*.ips", FALSE, TRUE, {"x42.ips"}},
        {"*42*.ips", TRUE, TRUE, {"0042_title.ips", "hack-42.ips", "title_v1.42.ips", "x42.ips"}},
        {"*42*.ips", FALSE, FALSE, {}},
        {negative, TRUE, FALSE, {"hack-42.ips"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " files " + std::to_string(c.files) + " folders " +
                     std::to_string(c.folders));
        CDirScanner scanner;
        scanner.ScanFolders(p.c_str(), FALSE);
        EXPECT_TRUE(scanner.ScanFiles(c.pattern, c.files, c.folders));
        std::vector<std::string> expected;
        for (const std::string& name : c.names) expected.push_back(p + "\\" + name);
        EXPECT_EQ(EntryPaths(scanner, true), expected);
        for (const CDirEntry& e : scanner.m_arrEntries)
            EXPECT_EQ(e.m_bFolder, std::string(e.m_strPath) == p + "\\x42.ips" ? 1 : 0);
    }

    // Recursively, each folder's matches come in the order of the folder list.
    CDirScanner scanner;
    scanner.ScanFolders(p.c_str(), TRUE);
    EXPECT_TRUE(scanner.ScanFiles("*42*.ips", TRUE, FALSE));
    const std::vector<std::string> paths = EntryPaths(scanner);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], p + "\\x42.ips\\inner42.ips");
}

TEST(DirScanner, EntriesCarryWhatTheFileSystemReports) {
    TempDir dir;
    const std::string big = dir.File("big.bin"), hiddenDir = dir.File("hid");
    const LONGLONG size = 0x180000123LL;  // past 4 GiB, low half with its top bit set
    {
        ScopedHandle file(CreateFileA(big.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD returned = 0;
        DeviceIoControl(file.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        LARGE_INTEGER end;
        end.QuadPart = size;
        ASSERT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get()));
        FILETIME written = {0x2A69C000, 0x01CA8A73};   // early 2010, far from now
        ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written));
    }
    ASSERT_TRUE(CreateDirectoryA(hiddenDir.c_str(), nullptr));
    const DWORD hiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesA(big.c_str(), hiddenSystem | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(SetFileAttributesA(hiddenDir.c_str(), hiddenSystem));
    WIN32_FILE_ATTRIBUTE_DATA info;
    ASSERT_TRUE(GetFileAttributesExA(big.c_str(), GetFileExInfoStandard, &info));
    ASSERT_EQ(info.dwFileAttributes & hiddenSystem, hiddenSystem) << "the file system keeps the bits";

    CDirScanner scanner;
    scanner.ScanFolders(dir.Path().c_str(), TRUE);
    EXPECT_EQ(Folders(scanner), (std::vector<std::string>{hiddenDir, dir.Path()}));
    EXPECT_TRUE(scanner.ScanFiles("*", TRUE, TRUE));
    ASSERT_EQ(EntryPaths(scanner, true), (std::vector<std::string>{big, hiddenDir}));
    for (const CDirEntry& e : scanner.m_arrEntries) {
        SCOPED_TRACE(std::string(e.m_strPath));
        EXPECT_EQ(e.m_dwAttributes & hiddenSystem, hiddenSystem);
        if (e.m_bFolder) {
            EXPECT_TRUE(e.m_dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
            continue;
        }
        EXPECT_EQ(e.m_dwAttributes, info.dwFileAttributes);
        EXPECT_EQ(e.m_nSize, size);
        EXPECT_TRUE(SameTime(e.m_ftCreation, info.ftCreationTime));
        EXPECT_TRUE(SameTime(e.m_ftLastWrite, info.ftLastWriteTime));
    }
}

// Collects the folders and the "*42*.ips" patches below root on a thread of its own, so that
// a walk that does not end fails the test instead of hanging it.
std::shared_ptr<CDirScanner> ScanWithin(const std::string& root) {
    auto scanner = std::make_shared<CDirScanner>();
    const bool bFinished = scannerfixture::RunsWithin(20000, [scanner, root] {
        scanner->ScanFolders(root.c_str(), TRUE);
        scanner->ScanFiles("*42*.ips", TRUE, FALSE);
    });
    return bFinished ? scanner : nullptr;
}

TEST(DirScanner, ALinkedLibraryIsListedWhole) {
    TempDir base, library;
    const std::string b = base.Path();
    ASSERT_TRUE(MakeEntries(library.Path(), {"Hacks\\", "Hacks\\Old\\", "Hacks\\Old\\old42.ips",
                                             "Hacks\\h42.ips", "top42.ips"}));
    ASSERT_TRUE(MakeEntries(b, {"own\\", "own\\o42.ips"}));
    scannerfixture::ScannerDirLink link(b + "\\lib", library.Path());
    if (!link.Made()) GTEST_SKIP() << "no directory links on this system";

    auto scanner = ScanWithin(b);
    ASSERT_TRUE(scanner) << "the scan did not end";
    EXPECT_EQ(Folders(*scanner), (std::vector<std::string>{b + "\\lib\\Hacks\\Old", b + "\\lib\\Hacks",
                                                           b + "\\lib", b + "\\own", b}));
    EXPECT_EQ(EntryPaths(*scanner, true),
              (std::vector<std::string>{b + "\\lib\\Hacks\\Old\\old42.ips", b + "\\lib\\Hacks\\h42.ips",
                                        b + "\\lib\\top42.ips", b + "\\own\\o42.ips"}));
}

TEST(DirScanner, LinksIntoFoldersAlreadyWalkedAreListedButNotEntered) {
    TempDir dir;
    const std::string b = dir.Path();
    ASSERT_TRUE(MakeEntries(b, {"A\\", "A\\a42.ips", "C\\", "C\\c42.ips", "top42.ips"}));
    // Back to the root, and a pair of folders that lead into each other: entered each time,
    // they would branch at every level.
    scannerfixture::ScannerDirLink back(b + "\\A\\back", b), toC(b + "\\A\\toC", b + "\\C"),
        toA(b + "\\C\\toA", b + "\\A"), self(b + "\\self", b);
    if (!back.Made() || !toC.Made() || !toA.Made() || !self.Made())
        GTEST_SKIP() << "no directory links on this system";

    auto scanner = ScanWithin(b);
    ASSERT_TRUE(scanner) << "the scan did not end";
    // A\toC leads to C before C's own turn: C is walked there, and its link back to A, an
    // ancestor, is not entered; C itself is an ordinary folder and walked again, its link to
    // A, walked already, not entered.
    EXPECT_EQ(Folders(*scanner),
              (std::vector<std::string>{b + "\\A\\back", b + "\\A\\toC\\toA", b + "\\A\\toC", b + "\\A",
                                        b + "\\C\\toA", b + "\\C", b + "\\self", b}));
    // Listing one folder does not descend, so a link's own entries are listed once.
    EXPECT_EQ(EntryPaths(*scanner, true),
              (std::vector<std::string>{b + "\\A\\a42.ips", b + "\\A\\back\\top42.ips",
                                        b + "\\A\\toC\\c42.ips", b + "\\A\\toC\\toA\\a42.ips",
                                        b + "\\C\\c42.ips", b + "\\C\\toA\\a42.ips",
                                        b + "\\self\\top42.ips", b + "\\top42.ips"}));
}

TEST(DirScanner, FoldersPastThePathLengthLimitListTheirPatches) {
    TempDir dir;
    const std::string b = dir.Path();
    // Five levels of 60 characters: the deepest two lie past 259 characters, with the
    // searches made in them.
    std::vector<std::string> folders;
    std::string relative;
    for (char c = 'a'; c < 'a' + 5; ++c) {
        relative += std::string(60, c);
        ASSERT_TRUE(MakeEntries(b, {(relative + "\\").c_str(), (relative + "\\p42.ips").c_str()}));
        folders.insert(folders.begin(), b + "\\" + relative);
        relative += "\\";
    }
    ASSERT_GT(folders.front().size(), 300u);
    folders.push_back(b);

    CDirScanner scanner;
    scanner.ScanFolders(b.c_str(), TRUE);
    EXPECT_EQ(Folders(scanner), folders);
    // As the dialog lists one folder's patches: the path shown as it is, without a prefix.
    for (const std::string& folder : std::vector<std::string>(folders.begin(), folders.end() - 1)) {
        SCOPED_TRACE(std::to_string(folder.size()) + " characters");
        CDirScanner one;
        one.ScanFolders(folder.c_str(), FALSE);
        EXPECT_TRUE(one.ScanFiles("*42*.ips", TRUE, FALSE));
        EXPECT_EQ(EntryPaths(one), std::vector<std::string>{folder + "\\p42.ips"});
    }
}
