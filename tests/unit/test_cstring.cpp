#include <gtest/gtest.h>

#include <cstring>

#include "framework/CString.h"

TEST(CString, CopiesShareUntilWritten) {
    CString a("patch");
    CString b(a);
    EXPECT_EQ(static_cast<const char*>(a), static_cast<const char*>(b));
    b += "ed";
    EXPECT_EQ(a, "patch");
    EXPECT_EQ(b, "patched");
    CString c(a);
    c.SetAt(0, 'P');
    EXPECT_EQ(a, "patch");
    EXPECT_EQ(c, "Patch");
    c.MakeUpper();
    EXPECT_EQ(a, "patch");
}

TEST(CString, EmptyAndSelfOperations) {
    CString e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_STREQ(e, "");
    CString s("ab");
    s += s;
    EXPECT_EQ(s, "abab");
    s = s.Mid(1);
    EXPECT_EQ(s, "bab");
    s = static_cast<const char*>(s) + 1;  // assign from our own buffer
    EXPECT_EQ(s, "ab");
    s.Empty();
    EXPECT_EQ(s.GetLength(), 0);
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
}

TEST(CString, FormatAndConcatenation) {
    CString s;
    s.Format("%s\\patched_%s.gba", "C:\\out", "Zelda");
    EXPECT_EQ(s, "C:\\out\\patched_Zelda.gba");
    s.Format("*%d*.ips", -5);
    EXPECT_EQ(s, "*-5*.ips");
    s.Format("0x%06X", 0x1234u);
    EXPECT_EQ(s, "0x001234");
    CString big;
    big.Format("%s", std::string(100000, 'x').c_str());
    EXPECT_EQ(big.GetLength(), 100000);
    EXPECT_EQ(CString("a") + 'b' + "c" + CString("d"), "abcd");
    EXPECT_EQ('x' + CString("y"), "xy");
    EXPECT_EQ("x" + CString("y"), "xy");
}

TEST(CString, ComparisonIsBytewise) {
    EXPECT_LT(CString("ABC"), CString("abc"));
    EXPECT_LT(CString("ab"), CString("abc"));
    EXPECT_EQ(CString("\xE9").Compare("\xE9"), 0);
    EXPECT_GT(CString("\xE9").Compare("z"), 0);  // unsigned bytes: 0xE9 sorts after 'z'
    EXPECT_NE(CString("a"), "A");
}

TEST(CString, ReplaceRemoveFind) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
        int count;
    } cases[] = {
        {"C:\\ips\\Hacks\\Old", "C:\\ips", "", "\\Hacks\\Old", 1},
        {"aaa", "a", "bb", "bbbbbb", 3},
        {"aaaa", "aa", "a", "aa", 2},
        {"abc", "x", "y", "abc", 0},
        {"abc", "", "y", "abc", 0},
        {"C:\\IPS\\x", "C:\\ips", "", "C:\\IPS\\x", 0},  // case-sensitive
    };
    for (const Case& c : cases) {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
        EXPECT_EQ(s, c.result) << c.text;
    }
    CString path("c:\\ips\\readme.txt");
    EXPECT_EQ(path.Replace('\\', '_'), 2);
    EXPECT_EQ(path, "c:_ips_readme.txt");
    CString r("a-b-c");
    EXPECT_EQ(r.Remove('-'), 2);
    EXPECT_EQ(r, "abc");
    CString f("name.ips.ips");
    EXPECT_EQ(f.Find(".ips"), 4);
    EXPECT_EQ(f.Find(".ips", 5), 8);
    EXPECT_EQ(f.Find('x'), -1);
    EXPECT_EQ(f.ReverseFind('.'), 8);
    EXPECT_EQ(f.Left(4), "name");
    EXPECT_EQ(f.Right(3), "ips");
    EXPECT_EQ(f.Mid(5, 3), "ips");
    EXPECT_EQ(f.Mid(50), "");
    EXPECT_EQ(f.Left(-1), "");
}

TEST(CString, Trimming) {
    struct Case {
        const char* text;
        const char* right;
        const char* left;
    } cases[] = {
        {"  a b \t\r\n\v\f", "  a b", "a b \t\r\n\v\f"},
        {"", "", ""},
        {" \t ", "", ""},
        {"x", "x", "x"},
    };
    for (const Case& c : cases) {
        CString r(c.text), l(c.text);
        r.TrimRight();
        l.TrimLeft();
        EXPECT_EQ(r, c.right);
        EXPECT_EQ(l, c.left);
    }
    CString s("path\\\\");
    s.TrimRight('\\');
    EXPECT_EQ(s, "path");
}

TEST(CString, UpperCaseKeepsNonLetters) {
    CString s("c:\\ips\\readme.txt");
    s.MakeUpper();
    EXPECT_EQ(s, "C:\\IPS\\README.TXT");
    CString l("ABC-1");
    l.MakeLower();
    EXPECT_EQ(l, "abc-1");
}

TEST(CString, BufferAccess) {
    CString s("abc");
    char* p = s.GetBuffer(10);
    strcpy(p, "hello");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);

    p = s.GetBuffer(3);
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "he");

    // A writer that leaves no terminator gets the string cut at the buffer's capacity.
    CString t;
    p = t.GetBuffer(4);
    memset(p, 'z', 5);
    t.ReleaseBuffer();
    EXPECT_LE(t.GetLength(), 5);
    EXPECT_EQ(strlen(t), static_cast<size_t>(t.GetLength()));

    CString shared("xyz");
    CString other(shared);
    shared.GetBuffer(1)[0] = 'Q';
    shared.ReleaseBuffer();
    EXPECT_EQ(other, "xyz");
    EXPECT_EQ(shared, "Qyz");
}
