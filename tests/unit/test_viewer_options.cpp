// The viewer program's command line: what it accepts and what it refuses, from tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewerapp/ViewerOptions.h"

namespace {

bool ParseArgs(std::vector<const char*> args, ViewerOptions* pOut, std::string* pError) {
    args.insert(args.begin(), "vortview");
    return ViewerOptions::Parse(static_cast<int>(args.size()), args.data(), pOut, pError);
}

}  // namespace

TEST(ViewerOptions, AcceptedCommandLines) {
    struct Case {
        std::vector<const char*> args;
        const char* file;
        bool select;
        long long start, end;
        int exitAfter, width, height;
    } cases[] = {
        {{}, "", false, 0, 0, -1, 0, 0},
        {{"a.txt"}, "a.txt", false, 0, 0, -1, 0, 0},
        {{"--select", "0", "-1", "a.txt"}, "a.txt", true, 0, -1, -1, 0, 0},
        {{"a.txt", "--select", "10", "20"}, "a.txt", true, 10, 20, -1, 0, 0},
        // Offsets past 4 GiB: the file may be that big.
        {{"--select", "4294967296", "9223372036854775807", "a"}, "a", true, 4294967296LL, 9223372036854775807LL,
         -1, 0, 0},
        {{"--exit-after", "0", "a"}, "a", false, 0, 0, 0, 0, 0},
        {{"--exit-after", "2147483647", "a"}, "a", false, 0, 0, 2147483647, 0, 0},
        {{"--size", "640", "400", "a"}, "a", false, 0, 0, -1, 640, 400},
        {{"--", "--select"}, "--select", false, 0, 0, -1, 0, 0},
        {{"-"}, "-", false, 0, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        ViewerOptions o;
        std::string err;
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        ASSERT_TRUE(ParseArgs(c.args, &o, &err)) << shown << ": " << err;
        EXPECT_EQ(o.strFile, c.file) << shown;
        EXPECT_EQ(o.bSelect, c.select) << shown;
        if (c.select) {
            EXPECT_EQ(o.nSelStart, c.start) << shown;
            EXPECT_EQ(o.nSelEnd, c.end) << shown;
        }
        EXPECT_EQ(o.nExitAfterMs, c.exitAfter) << shown;
        EXPECT_EQ(o.nWidth, c.width) << shown;
        EXPECT_EQ(o.nHeight, c.height) << shown;
    }
}

TEST(ViewerOptions, FindAndGoToKeepTheirTextAsGiven) {
    struct Case {
        std::vector<const char*> args;
        bool find;
        const char* text;  // the find's or the go-to's
    } cases[] = {
        {{"--find", "The Quokka", "a"}, true, "The Quokka"},
        {{"a", "--find", "--select"}, true, "--select"},  // an option's text is no option
        {{"--find", "\xE9t\xE9", "a"}, true, "\xE9t\xE9"},   // ANSI bytes, converted by the frame
        {{"--goto", "0x1000", "a"}, false, "0x1000"},
        {{"--select", "1", "2", "--goto", " l 12 ", "a"}, false, " l 12 "},
        {{"--goto", "no place", "a"}, false, "no place"},  // the control judges the place
    };
    for (const Case& c : cases) {
        ViewerOptions o;
        std::string err;
        ASSERT_TRUE(ParseArgs(c.args, &o, &err)) << c.text << ": " << err;
        EXPECT_EQ(o.strFile, "a") << c.text;
        EXPECT_EQ(o.bFind, c.find) << c.text;
        EXPECT_EQ(o.bGoTo, !c.find) << c.text;
        EXPECT_EQ(c.find ? o.strFind : o.strGoTo, c.text);
        EXPECT_TRUE((c.find ? o.strGoTo : o.strFind).empty()) << c.text;
    }
}

// The options the screenshots use: wrap and the context menu need no file, an encoding does.
TEST(ViewerOptions, WrapEncodingAndContextMenu) {
    using E = ViewerOptions::Encoding;
    struct Case {
        std::vector<const char*> args;
        const char* file;
        bool wrap;
        E encoding;
        bool contextMenu;
    } cases[] = {
        {{"a"}, "a", false, E::Detected, false},
        {{"--wrap", "a"}, "a", true, E::Detected, false},
        {{"--context-menu"}, "", false, E::Detected, true},
        {{"--wrap", "--context-menu"}, "", true, E::Detected, true},
        {{"--encoding", "ansi", "a"}, "a", false, E::Ansi, false},
        {{"a", "--encoding", "437"}, "a", false, E::Dos437, false},
        {{"--encoding", "932", "--context-menu", "a"}, "a", false, E::ShiftJis, true},
        {{"--encoding", "utf8", "a"}, "a", false, E::Utf8, false},
        {{"--encoding", "UTF16", "a"}, "a", false, E::Utf16Le, false},  // any case
        {{"--encoding", "utf8", "--encoding", "utf16", "a"}, "a", false, E::Utf16Le, false},  // the last one
        {{"--", "--wrap"}, "--wrap", false, E::Detected, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        ViewerOptions o;
        std::string err;
        ASSERT_TRUE(ParseArgs(c.args, &o, &err)) << shown << ": " << err;
        EXPECT_EQ(o.strFile, c.file) << shown;
        EXPECT_EQ(o.bWrap, c.wrap) << shown;
        EXPECT_EQ(o.encoding, c.encoding) << shown;
        EXPECT_EQ(o.bContextMenu, c.contextMenu) << shown;
    }
}

TEST(ViewerOptions, RefusedCommandLinesSayWhyAndLeaveTheOptionsAlone) {
    const std::vector<std::vector<const char*>> cases = {
        {"--select", "1", "a"},                          // END missing: "a" is no number
        {"--select", "1"},
        {"--select", "-5", "10", "a"},                   // negative start
        {"--select", "10", "-2", "a"},                   // only -1 means the end
        {"--select", "10", "10", "a"},                   // empty range
        {"--select", "20", "10", "a"},
        {"--select", "9223372036854775808", "-1", "a"},  // past 64 bits
        {"--select", "1x", "5", "a"},
        {"--select", "", "5", "a"},
        {"--select", "0", "5"},                          // a selection needs a file
        {"--exit-after", "a"},
        {"--exit-after", "2147483648", "a"},
        {"--exit-after", "-1", "a"},
        {"--exit-after"},
        {"--size", "0", "400", "a"},
        {"--size", "640", "40000", "a"},
        {"--size", "640"},
        {"--colors", "a"},
        {"--find", "", "a"},                             // nothing to find
        {"--find", "x"},                                 // a find needs a file
        {"--find"},
        {"--goto", "", "a"},
        {"--goto", "50%"},
        {"--find", "x", "--goto", "1", "a"},             // one search at a time
        {"--find", "x", "--find", "y", "a"},
        {"a", "b"},
        {""},
        {"--encoding", "a"},                             // "a" is no encoding
        {"--encoding"},
        {"--encoding", "utf-8", "a"},
        {"--encoding", "1252", "a"},
        {"--encoding", "utf16"},                         // an encoding needs a file
        {"--wrap=on", "a"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const char* a : args) shown += std::string("\"") + a + "\" ";
        ViewerOptions o;
        o.strFile = "untouched";
        std::string err;
        EXPECT_FALSE(ParseArgs(args, &o, &err)) << shown;
        EXPECT_FALSE(err.empty()) << shown;
        EXPECT_EQ(o.strFile, "untouched") << shown;
    }
}
