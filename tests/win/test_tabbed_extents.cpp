// The 32-bit tabbed widths against the system's own tab expansion on real fonts: wherever the
// system's 16-bit answer is exact the two agree, and beyond 65,535 pixels only ours is right.

#include <gtest/gtest.h>

#include <string>

#include "framework/CDC.h"
#include "framework/CFont.h"
#include "framework/ScopedSelection.h"
#include "viewer/modes/TabbedExtents.h"

namespace {

struct FontDC {
    FontDC(const char* pszFace, int nHeight) {
        LOGFONTA lf = {};
        lf.lfHeight = nHeight;
        lf.lfCharSet = ANSI_CHARSET;
        lstrcpynA(lf.lfFaceName, pszFace, LF_FACESIZE);
        font.CreateFontIndirect(&lf);
        dc.CreateCompatibleDC(nullptr);
        sel = dc.SelectObject(&font);
    }
    ~FontDC() {
        if (sel) dc.SelectObject(sel);
    }
    TEXTMETRICA Metrics() const {
        TEXTMETRICA tm = {};
        dc.GetTextMetrics(&tm);
        return tm;
    }
    CFont font;
    CDC dc;
    HGDIOBJ sel = nullptr;
};

// The system's width of the first n characters with the default tab stops, read unsigned.
int SystemWidth(const CDC& dc, const std::string& s, int n) {
    return LOWORD(::GetTabbedTextExtentA(dc.m_hAttribDC, s.data(), n, 0, nullptr));
}

struct Font {
    const char* face;
    int height;
};
const Font kFonts[] = {{"Courier New", -16}, {"Arial", -15}, {"Times New Roman", -23}};

// Several tabs, text before and after them, a tab right at a stop, tabs in a row.
const char* const kTexts[] = {
    "\t", "a\tb", "\t\tx", "abcdefgh\tZ", "abcdefg\t", "W\tWW\tWWW\tWWWW\t!",
    "ii\tiiiiiiiiiiiiiiiii\tm", "no tabs at all, just text", "x\t\t\t", "tab\tend\t",
};

TEST(TabbedExtents, EveryPrefixAgreesWithTheSystemsTabExpansion) {
    for (const Font& f : kFonts) {
        FontDC fd(f.face, f.height);
        ASSERT_TRUE(fd.sel) << f.face;
        for (const char* psz : kTexts) {
            const std::string s = psz;
            TabbedExtents ext;
            ASSERT_EQ(static_cast<int>(s.size()), ext.Measure(fd.dc, s.data(), static_cast<int>(s.size()), 0, true));
            for (int i = 0; i <= static_cast<int>(s.size()); ++i)
                EXPECT_EQ(SystemWidth(fd.dc, s, i), ext.Width(i)) << f.face << " \"" << s << "\" prefix " << i;
            EXPECT_EQ(ext.End(static_cast<int>(s.size())), TabbedExtents::EndOf(fd.dc, s.data(), static_cast<int>(s.size()), 0));
        }
    }
}

// The rule itself, so that a change in it shows as such: stops every eight average character
// widths, and a tab that stands right on a stop goes on to the next one.
TEST(TabbedExtents, DefaultStopsAreEightAverageWidthsAndAlwaysAhead) {
    FontDC fd("Courier New", -16);
    const int ave = fd.Metrics().tmAveCharWidth;
    ASSERT_GT(ave, 0);
    EXPECT_EQ(8 * ave, TabbedExtents::DefaultTabWidth(fd.dc));
    EXPECT_EQ(8 * ave, SystemWidth(fd.dc, "\t", 1));
    EXPECT_EQ(16 * ave, SystemWidth(fd.dc, "abcdefgh\t", 9));
    EXPECT_EQ(24 * ave, SystemWidth(fd.dc, "\t\t\t", 3));
    const int stop = 8 * ave;
    EXPECT_EQ(stop, TabbedExtents::NextTabStop(0, stop));
    EXPECT_EQ(stop, TabbedExtents::NextTabStop(stop - 1, stop));
    EXPECT_EQ(2 * stop, TabbedExtents::NextTabStop(stop, stop));
    EXPECT_EQ(0, TabbedExtents::NextTabStop(-1, stop));
    EXPECT_EQ(0, TabbedExtents::NextTabStop(-stop, stop));
}

// Text that starts away from the tab origin, as a later piece of a row is drawn: the system's
// output reports the width from its start, and stops count from the origin.
TEST(TabbedExtents, StartAwayFromTheOriginMatchesTheSystemsOutput) {
    struct Case {
        const char* text;
        int x;
        int origin;
    };
    const Case cases[] = {{"\tA", 5, 0}, {"ab\tc\td", 37, 0}, {"\t\t", 200, 0}, {"x\ty", 90, 20}, {"\tq", 64, 64}};
    for (const Font& f : kFonts) {
        FontDC fd(f.face, f.height);
        for (const Case& c : cases) {
            const std::string s = c.text;
            const int n = static_cast<int>(s.size());
            const CSize drawn = fd.dc.TabbedTextOut(c.x, 0, s.data(), n, 0, nullptr, c.origin);
            const int start = c.x - c.origin;
            EXPECT_EQ(static_cast<int>(drawn.cx), TabbedExtents::EndOf(fd.dc, s.data(), n, start) - start)
                << f.face << " \"" << s << "\" at " << c.x << " origin " << c.origin;
            TabbedExtents ext;
            ext.Measure(fd.dc, s.data(), n, start, true);
            EXPECT_EQ(static_cast<int>(drawn.cx), ext.Width(n)) << f.face << " \"" << s << "\"";
        }
    }
}

// 2048 characters with tabs in a large fixed-pitch font: far wider than 65,535 pixels.
TEST(TabbedExtents, LongLineInALargeFontStaysExact) {
    FontDC fd("Courier New", -64);
    const TEXTMETRICA tm = fd.Metrics();
    ASSERT_EQ(0, tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "Courier New must be fixed-pitch here";
    std::string s(TabbedExtents::kMaxChars, 'M');
    for (size_t i = 100; i < s.size(); i += 300) s[i] = '\t';
    const int cw = fd.dc.GetTextExtent("M", 1).cx;
    const int stop = 8 * tm.tmAveCharWidth;

    TabbedExtents ext;
    ASSERT_EQ(TabbedExtents::kMaxChars, ext.Measure(fd.dc, s.data(), static_cast<int>(s.size()), 0, true));
    int expected = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        expected = s[i] == '\t' ? (expected / stop + 1) * stop : expected + cw;
        ASSERT_EQ(expected, ext.Width(static_cast<int>(i) + 1)) << "prefix " << i + 1;
    }
    ASSERT_GT(expected, 65536);
    EXPECT_EQ(expected, TabbedExtents::EndOf(fd.dc, s.data(), static_cast<int>(s.size()), 0));
    // The system's answer has lost the high bits.
    EXPECT_EQ(expected & 0xFFFF, SystemWidth(fd.dc, s, static_cast<int>(s.size())));
    EXPECT_NE(expected, SystemWidth(fd.dc, s, static_cast<int>(s.size())));

    // Without tab expansion a tab is one more glyph of the font.
    TabbedExtents plain;
    plain.Measure(fd.dc, s.data(), static_cast<int>(s.size()), 0, false);
    EXPECT_EQ(fd.dc.GetTextExtent(s.data(), static_cast<int>(s.size())).cx, plain.Width(static_cast<int>(s.size())));
}

// The system's low 16 bits are kept (they are what it drew); ours only count the wraps, so a
// small disagreement between the two measures cannot move a piece.
TEST(TabbedExtents, RestoredWidthKeepsTheSystemsLowBits) {
    struct Case {
        UINT nLow16;
        int nExact, nRestored;
    };
    const Case cases[] = {
        {100, 100, 100},          {100, 103, 100},          {100, 65636, 65636},
        {100, 65630, 65636},      {65530, 65530, 65530},    {65530, 65540, 65530},
        {10, 65530, 65546},       {65530, 131066, 131066},  {65530, 2, 65530},
        {0, 3 * 65536 + 7, 3 * 65536},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nRestored, TabbedExtents::RestoreHighBits(c.nLow16, c.nExact)) << c.nLow16 << " " << c.nExact;
}

TEST(TabbedExtents, CountIsBoundedAndBadInputMeasuresNothing) {
    FontDC fd("Courier New", -16);
    std::string s(TabbedExtents::kMaxChars + 10, 'a');
    TabbedExtents ext;
    EXPECT_EQ(TabbedExtents::kMaxChars, ext.Measure(fd.dc, s.data(), static_cast<int>(s.size()), 0, true));
    EXPECT_EQ(0, ext.Measure(fd.dc, s.data(), -1, 0, true));
    EXPECT_EQ(0, ext.Measure(fd.dc, static_cast<const char*>(nullptr), 5, 0, true));
    EXPECT_EQ(7, TabbedExtents::EndOf(fd.dc, static_cast<const char*>(nullptr), 5, 7));
}

}  // namespace
