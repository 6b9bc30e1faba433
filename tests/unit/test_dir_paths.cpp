// The search paths and entry paths the scanner builds from a folder, from a table of cases.
#include <gtest/gtest.h>

#include <string>

#include "fileaccess/DirPaths.h"

TEST(DirPaths, SearchesAndEntryPathsKeepTheFolderAndAddOneSeparator) {
    struct Case {
        const char* folder;
        const char* children;  // what lists the folder's sub-folders
        const char* prefix;    // what its entries and its pattern search start with
    } cases[] = {
        {"C:\\Patches", "C:\\Patches\\*.*", "C:\\Patches\\"},
        {"C:\\Patches\\", "C:\\Patches\\\\*.*", "C:\\Patches\\"},  // the prefix strips, the search does not
        {"C:\\Patches\\ \\", "C:\\Patches\\ \\\\*.*", "C:\\Patches\\"},
        {"C:", "C:\\*.*", "C:\\"},                                 // a drive root as the folder lists hold it
        {"C:\\", "C:\\\\*.*", "C:\\"},
        {"", "\\*.*", "\\"},                                       // the current drive's root
        {"a/b/", "a/b/\\*.*", "a/b\\"},
        {"Patches ", "Patches \\*.*", "Patches \\"},               // a blank without a separator stays
    };
    for (const Case& c : cases) {
        const CString folder(c.folder);
        EXPECT_EQ(std::string(DirPaths::ChildrenSearch(folder)), c.children) << "folder \"" << c.folder << "\"";
        EXPECT_EQ(std::string(DirPaths::EntryPrefix(folder)), c.prefix) << "folder \"" << c.folder << "\"";
    }
    EXPECT_EQ(std::string(DirPaths::SubFolder(CString("C:"), "Hacks")), "C:\\Hacks");
    EXPECT_EQ(std::string(DirPaths::SubFolder(CString("B\\A"), "A1")), "B\\A\\A1");
}

TEST(DirPaths, LongPathFormPrefixesDriveAndUncPathsOnce) {
    struct Case {
        const wchar_t* full;
        const wchar_t* longForm;
    } cases[] = {
        {L"C:\\Patches\\deep\\*.*", L"\\\\?\\C:\\Patches\\deep\\*.*"},
        {L"\\\\server\\share\\Patches", L"\\\\?\\UNC\\server\\share\\Patches"},
        {L"\\\\?\\C:\\Patches", L"\\\\?\\C:\\Patches"},                // already long: once only
        {L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share"},
        {L"\\\\.\\C:\\Patches", L"\\\\.\\C:\\Patches"},                // a device path stays
    };
    for (const Case& c : cases)
        EXPECT_TRUE(DirPaths::LongPathForm(c.full) == c.longForm) << "case " << (&c - cases);
}
