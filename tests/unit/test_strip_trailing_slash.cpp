// Trailing separators and blanks of a folder path, from a table of cases.
#include <gtest/gtest.h>

#include "fileaccess/CDirScanner.h"

namespace {
struct ScannerWithStrip : CDirScanner {
    using CDirScanner::StripTrailingSlash;
};
}  // namespace

TEST(StripTrailingSlash, RemovesTrailingSeparatorsAndTheBlanksBehindThem) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\Patches\\", "C:\\Patches"},
        {"C:\\Patches\\\\\\", "C:\\Patches"},
        {"C:\\Patches\\ ", "C:\\Patches"},
        {"C:\\Patches\\ \t\\\r\n\v\f", "C:\\Patches"},
        {"C:\\Patches", "C:\\Patches"},
        {"C:\\Patches ", "C:\\Patches "},          // a blank with no separator stays
        {"Patches  ", "Patches  "},                // no separator at all: untouched
        {"C:\\Patches\\ x ", "C:\\Patches\\ x "},
        {"C:\\", "C:"},                            // a drive root loses its backslash
        {"C:\\\\ ", "C:"},
        {"C:", "C:"},
        {"\\", ""},
        {"", ""},
        {"   ", "   "},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"a/b/", "a/b"},                           // "/" only counts without any "\"
        {"a/b// ", "a/b"},
        {"a\\b/", "a\\b/"},
        {"a/b\\", "a/b"},
        {"a\\b\\/", "a\\b\\/"},
    };
    for (const Case& c : cases) {
        CString path(c.in);
        ScannerWithStrip::StripTrailingSlash(path);
        EXPECT_EQ(std::string(path), c.out) << "input \"" << c.in << "\"";
    }
}
