// Double-byte code pages: a trail byte may have the value of '\' or of a letter, and must
// never be taken for one. Wine takes a process's ANSI code page from the Unix locale it
// starts in: ctest runs this once more as CStringDbcs.CodePage932 with LC_ALL=ja_JP.UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include "framework/CString.h"
#include "patcher/OutputFileName.h"

namespace {
// 0x95 0x5C and 0x83 0x5C: characters whose trail byte is '\'; 0x82 0x61: trail byte 'a'.
const char kKanjiBackslash[] = "\x95\x5C";
const char kKataBackslash[] = "\x83\x5C";
const char kTrailA[] = "\x82\x61";
}  // namespace

TEST(CStringDbcs, TrailBytesAreNeverSeparatorsOrLetters) {
    if (GetACP() != 932) GTEST_SKIP() << "needs code page 932 (see CStringDbcs.CodePage932)";

    CString path = CString("c:\\") + kKanjiBackslash + "\\" + kKataBackslash + "x";
    EXPECT_EQ(path.Find('\\'), 2);
    EXPECT_EQ(path.ReverseFind('\\'), 5);
    CString named(path);
    EXPECT_EQ(named.Replace('\\', '_'), 2);
    EXPECT_EQ(named, CString("c:_") + kKanjiBackslash + "_" + kKataBackslash + "x");

    CString upper = CString("ab") + kTrailA + "cd";
    upper.MakeUpper();
    EXPECT_EQ(upper, CString("AB") + kTrailA + "CD");

    CString s = CString(kKanjiBackslash) + "\\";
    EXPECT_EQ(s.Replace("\\", "/"), 1);
    EXPECT_EQ(s, CString(kKanjiBackslash) + "/");
    EXPECT_EQ(CString(kKanjiBackslash).Remove('\\'), 0);

    // A ROM name in Japanese keeps its characters in the output file name.
    CString rom = CString(kKanjiBackslash) + kKataBackslash + "/";
    EXPECT_EQ(OutputFileName::SafeRomName(rom), CString(kKanjiBackslash) + kKataBackslash + "_");
}
