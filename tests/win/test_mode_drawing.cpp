// Drawing and hit testing of the three display modes on real device contexts: files opened
// into a file window, a real window for the client DC, and a memory bitmap read back pixel
// by pixel.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fileaccess/CFileWindow.h"
#include "framework/CBitmap.h"
#include "framework/CClientDC.h"
#include "framework/CDC.h"
#include "framework/CFont.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/TestScrollWindow.h"
#include "tests/support/ViewModeProbe.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/CUtf8Mode.h"
#include "viewer/modes/ViewSettings.h"

namespace {

enum class Kind { Ascii, Unicode, Binary, Utf8 };

std::string Letters(size_t n) {
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + i % 26);
    return s;
}

// None of the mode's four colours.
const COLORREF kUnpainted = RGB(0, 255, 255);
const COLORREF kText = RGB(128, 0, 0);
const COLORREF kBack = RGB(255, 255, 192);
const COLORREF kSelText = RGB(255, 255, 255);
const COLORREF kSelBack = RGB(0, 0, 128);
// Rows are this much taller than a text cell, so that a row drawn at a wrong y shows.
const int kRowGap = 3;

// A bitmap compatible with the window, with the mode's font selected as the control does.
class Canvas {
public:
    Canvas(CWnd* pWnd, CFont& font, int cx, int cy) : m_cx(cx), m_cy(cy) {
        CClientDC screen(pWnd);
        m_dc.CreateCompatibleDC(&screen);
        m_bmp.CreateCompatibleBitmap(&screen, cx, cy);
        m_hOldBitmap = m_dc.SelectObject(&m_bmp);
        m_hOldFont = m_dc.SelectObject(&font);
        Clear();
    }
    ~Canvas() {
        if (m_hOldFont) m_dc.SelectObject(m_hOldFont);
        if (m_hOldBitmap) m_dc.SelectObject(m_hOldBitmap);
    }
    bool Ready() const { return m_hOldBitmap && m_hOldFont; }
    void Clear() { m_dc.FillSolidRect(0, 0, m_cx, m_cy, kUnpainted); }
    CDC& DC() { return m_dc; }
    COLORREF Pixel(int x, int y) const { return ::GetPixel(m_dc.m_hDC, x, y); }

    // One scanline as runs of colours: "-5 b30 S10 -955" (- unpainted, b/S normal and
    // selected background, t/T text colours, ? anything else).
    std::string Runs(int y) const {
        std::string out;
        char prev = 0;
        int n = 0;
        for (int x = 0; x <= m_cx; ++x) {
            const char c = x < m_cx ? Name(Pixel(x, y)) : 0;
            if (c == prev) {
                ++n;
                continue;
            }
            if (prev) out += (out.empty() ? "" : " ") + std::string(1, prev) + std::to_string(n);
            prev = c;
            n = 1;
        }
        return out;
    }
    // The exact colours in a rectangle.
    std::set<COLORREF> Colours(int x0, int y0, int x1, int y1) const {
        std::set<COLORREF> s;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) s.insert(Pixel(x, y));
        return s;
    }
    std::vector<COLORREF> Block(int x0, int y0, int x1, int y1) const {
        std::vector<COLORREF> v;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) v.push_back(Pixel(x, y));
        return v;
    }
    bool AllUnpainted(int y0, int y1) const {
        const std::set<COLORREF> s = Colours(0, y0, m_cx, y1);
        return s.size() == 1 && *s.begin() == kUnpainted;
    }

    static char Name(COLORREF c) {
        if (c == kUnpainted) return '-';
        if (c == kBack) return 'b';
        if (c == kSelBack) return 'S';
        if (c == kText) return 't';
        if (c == kSelText) return 'T';
        return '?';
    }

private:
    int m_cx, m_cy;
    CDC m_dc;
    CBitmap m_bmp;
    HGDIOBJ m_hOldBitmap = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
};

class ModeDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_wnd.Handle());
        m_ctrl.m_hWnd = m_wnd.Handle();
        // The conversion cases are written for the Western code page.
        ASSERT_EQ(1252u, ::GetACP());
        ASSERT_NO_FATAL_FAILURE(UseFont(-16));
    }
    void TearDown() override { m_ctrl.m_hWnd = nullptr; }

    void UseFont(int nHeight) {
        LOGFONTA lf = {};
        lf.lfHeight = nHeight;
        lf.lfCharSet = ANSI_CHARSET;
        lstrcpynA(lf.lfFaceName, "Courier New", LF_FACESIZE);
        ASSERT_TRUE(m_font.CreateFontIndirect(&lf));
        CClientDC dc(&m_ctrl);
        const HGDIOBJ hOld = dc.SelectObject(&m_font);
        TEXTMETRICA tm = {};
        dc.GetTextMetrics(&tm);
        m_cw = dc.GetTextExtent("M", 1).cx;
        m_nCellHeight = tm.tmHeight;
        dc.SelectObject(hOld);
        // Tab stops are then whole multiples of the character width.
        ASSERT_EQ(0, tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "Courier New must be fixed-pitch";
        ASSERT_EQ(m_cw, tm.tmAveCharWidth);
    }

    void Open(Kind kind, const std::string& bytes, UINT nVisible = 4) {
        const std::string path = m_dir.File("f" + std::to_string(m_nFiles++) + ".bin");
        ASSERT_TRUE(testpaths::WriteFileBytes(path, bytes));
        ASSERT_TRUE(m_file.Open(path.c_str()));
        m_settings.SetFont(&m_font);
        m_settings.SetColors(kText, kBack, kSelText, kSelBack);
        m_settings.SetMetrics(static_cast<UINT>(m_nCellHeight + kRowGap), static_cast<UINT>(m_cw));
        switch (kind) {
        case Kind::Ascii: m_mode.reset(new CAsciiMode(&m_ctrl, &m_file, 0, &m_settings)); break;
        case Kind::Utf8: m_mode.reset(new CUtf8Mode(&m_ctrl, &m_file, 0, &m_settings)); break;
        case Kind::Unicode: m_mode.reset(new CUnicodeMode(&m_ctrl, &m_file, 2, &m_settings)); break;
        case Kind::Binary: {
            auto* p = new CBinaryMode(&m_ctrl, &m_file, 0, &m_settings);
            p->SetBytesPerLine(80);
            m_mode.reset(p);
            break;
        }
        }
        m_mode->SetVisibleLines(nVisible);
        ASSERT_NE(0xFFFFFFFFu, m_mode->LoadLines(nullptr, 0, 0));
    }

    std::unique_ptr<Canvas> MakeCanvas(int nChars = 82, int nRows = 6) {
        auto c = std::make_unique<Canvas>(&m_ctrl, m_font, 5 + nChars * m_cw, nRows * RowHeight());
        EXPECT_TRUE(c->Ready());
        return c;
    }

    int RowHeight() const { return m_nCellHeight + kRowGap; }
    // The top scanline of a row's cells shows only backgrounds: no glyph reaches it.
    int RowTop(int nRow) const { return nRow * RowHeight(); }
    const BYTE* RowStart(UINT i) const { return m_mode->Row(i).pStart; }

    // What a row's top scanline should read: the margin, then spans of characters.
    std::string Expected(const std::vector<std::pair<char, int>>& spans, int cxCanvas) const {
        std::vector<std::pair<char, int>> runs = {{'-', 5}};
        int x = 5;
        for (const auto& s : spans) {
            const int px = s.second * m_cw;
            if (px == 0) continue;
            if (runs.back().first == s.first) runs.back().second += px;
            else runs.push_back({s.first, px});
            x += px;
        }
        if (runs.back().first == '-') runs.back().second += cxCanvas - x;
        else if (cxCanvas > x) runs.push_back({'-', cxCanvas - x});
        std::string out;
        for (const auto& r : runs) out += (out.empty() ? "" : " ") + std::string(1, r.first) + std::to_string(r.second);
        return out;
    }

    testpaths::TempDir m_dir;
    int m_nFiles = 0;
    TestScrollWindow m_wnd;
    CBFViewCtrl m_ctrl;
    CFont m_font;
    int m_cw = 0;
    int m_nCellHeight = 0;
    CFileWindow m_file;
    ViewSettings m_settings;
    std::unique_ptr<CViewMode> m_mode;
};

// ---- drawing: pieces, colours, first column ----

struct DrawCase {
    const char* name;
    Kind kind;
    std::string bytes;
    int nFirstColumn;
    LONGLONG nSelStart, nSelEnd;  // positions; 0, 0: no selection
    // Spans of row 0 after the margin: 'b' normal, 'S' selected; widths in characters.
    std::vector<std::pair<char, int>> spans;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawPiecesTest : public ModeDrawingTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawPiecesTest, RowShowsItsPiecesInTheirColours) {
    const DrawCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.kind, c.bytes));
    ViewModeProbe::SelStart(*m_mode) = c.nSelStart;
    ViewModeProbe::SelEnd(*m_mode) = c.nSelEnd;
    auto canvas = MakeCanvas();
    m_mode->Draw(&canvas->DC(), c.nFirstColumn);

    const int cx = 5 + 82 * m_cw;
    EXPECT_EQ(Expected(c.spans, cx), canvas->Runs(RowTop(0)));
    // Text in each piece has its piece's text colour, never the other one.
    int x = 5;
    for (const auto& s : c.spans) {
        const std::set<COLORREF> inks = canvas->Colours(x, 0, x + s.second * m_cw, m_nCellHeight);
        const bool bSelected = s.first == 'S';
        EXPECT_EQ(1u, inks.count(bSelected ? kSelText : kText)) << "span at x " << x;
        EXPECT_EQ(0u, inks.count(bSelected ? kText : kSelText)) << "span at x " << x;
        EXPECT_EQ(0u, inks.count(bSelected ? kBack : kSelBack)) << "span at x " << x;
        x += s.second * m_cw;
    }
    // Nothing left of the margin, between the rows, or after the row.
    EXPECT_TRUE(canvas->AllUnpainted(m_nCellHeight, RowHeight()));
    EXPECT_EQ(std::set<COLORREF>{kUnpainted}, canvas->Colours(0, 0, 5, m_nCellHeight));
    EXPECT_EQ(std::set<COLORREF>{kUnpainted}, canvas->Colours(x, 0, cx, m_nCellHeight));
}

const std::string kAsciiRows = "abcdefghij\nklm\n";       // row 0: positions 1..10
const std::string kUnicodeRows = testtext::Utf16Bytes(u"ABC\r\nDE");      // row 0: units at positions 3, 5, 7
const std::string kBinaryRows = Letters(90);              // row 0: 80 bytes, row 1: 10
const std::string kUtf8Rows = "\xC3\x97\xE2\x82\xACx\nyz";   // row 0: times sign at 1, euro at 3, x at 6

INSTANTIATE_TEST_SUITE_P(
    Rows, DrawPiecesTest,
    ::testing::Values(
        DrawCase{"ascii_plain", Kind::Ascii, kAsciiRows, 0, 0, 0, {{'b', 10}}},
        DrawCase{"ascii_from_column_3", Kind::Ascii, kAsciiRows, 3, 0, 0, {{'b', 7}}},
        DrawCase{"ascii_last_column", Kind::Ascii, kAsciiRows, 9, 0, 0, {{'b', 1}}},
        DrawCase{"ascii_column_at_end_empty_piece", Kind::Ascii, kAsciiRows, 10, 0, 0, {}},
        DrawCase{"ascii_column_past_end", Kind::Ascii, kAsciiRows, 12, 0, 0, {}},
        DrawCase{"ascii_selection_inside", Kind::Ascii, kAsciiRows, 0, 4, 7, {{'b', 3}, {'S', 3}, {'b', 4}}},
        DrawCase{"ascii_selection_from_line_start", Kind::Ascii, kAsciiRows, 0, 1, 4, {{'S', 3}, {'b', 7}}},
        DrawCase{"ascii_selection_into_next_line", Kind::Ascii, kAsciiRows, 0, 8, 14, {{'b', 7}, {'S', 3}}},
        DrawCase{"ascii_selection_whole_file", Kind::Ascii, kAsciiRows, 0, 1, 16, {{'S', 10}}},
        DrawCase{"ascii_selection_with_column", Kind::Ascii, kAsciiRows, 2, 2, 7, {{'S', 4}, {'b', 4}}},
        DrawCase{"ascii_selection_left_of_column", Kind::Ascii, kAsciiRows, 5, 1, 4, {{'b', 5}}},
        DrawCase{"ascii_selection_in_other_line", Kind::Ascii, kAsciiRows, 0, 12, 14, {{'b', 10}}},
        DrawCase{"ascii_selection_from_terminator", Kind::Ascii, kAsciiRows, 0, 11, 13, {{'b', 10}}},
        DrawCase{"unicode_plain", Kind::Unicode, kUnicodeRows, 0, 0, 0, {{'b', 3}}},
        DrawCase{"unicode_second_unit_selected", Kind::Unicode, kUnicodeRows, 0, 5, 7, {{'b', 1}, {'S', 1}, {'b', 1}}},
        DrawCase{"unicode_from_column_1", Kind::Unicode, kUnicodeRows, 1, 0, 0, {{'b', 2}}},
        DrawCase{"unicode_column_at_end", Kind::Unicode, kUnicodeRows, 3, 0, 0, {}},
        DrawCase{"unicode_column_past_end", Kind::Unicode, kUnicodeRows, 4, 0, 0, {}},
        DrawCase{"unicode_selection_with_column", Kind::Unicode, kUnicodeRows, 1, 5, 7, {{'S', 1}, {'b', 1}}},
        DrawCase{"unicode_selection_to_end", Kind::Unicode, kUnicodeRows, 0, 5, 100, {{'b', 1}, {'S', 2}}},
        DrawCase{"utf8_plain", Kind::Utf8, kUtf8Rows, 0, 0, 0, {{'b', 3}}},
        DrawCase{"utf8_middle_character_selected", Kind::Utf8, kUtf8Rows, 0, 3, 6, {{'b', 1}, {'S', 1}, {'b', 1}}},
        DrawCase{"utf8_from_column_1", Kind::Utf8, kUtf8Rows, 1, 0, 0, {{'b', 2}}},
        DrawCase{"utf8_selection_with_column", Kind::Utf8, kUtf8Rows, 1, 3, 100, {{'S', 2}}},
        DrawCase{"utf8_column_at_end", Kind::Utf8, kUtf8Rows, 3, 0, 0, {}},
        DrawCase{"binary_plain", Kind::Binary, kBinaryRows, 0, 0, 0, {{'b', 80}}},
        DrawCase{"binary_last_column", Kind::Binary, kBinaryRows, 79, 0, 0, {{'b', 1}}},
        DrawCase{"binary_column_80", Kind::Binary, kBinaryRows, 80, 0, 0, {}},
        DrawCase{"binary_selection_inside", Kind::Binary, kBinaryRows, 0, 11, 14, {{'b', 10}, {'S', 3}, {'b', 67}}},
        DrawCase{"binary_selection_with_column", Kind::Binary, kBinaryRows, 70, 75, 200, {{'b', 4}, {'S', 6}}}),
    [](const ::testing::TestParamInfo<DrawCase>& i) { return std::string(i.param.name); });

// ---- drawing: rows ----

TEST_F(ModeDrawingTest, RowsPastTheLastLineOrTheScreenDrawNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Ascii, "one\ntwo\nthree", 6));
    ASSERT_EQ(2u, m_mode->LastLine());
    ViewModeProbe::Row(*m_mode, 3) = m_mode->Row(0);  // a stale row beyond the last line
    auto canvas = MakeCanvas(10, 7);
    const int cx = 5 + 10 * m_cw;

    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ(Expected({{'b', 3}}, cx), canvas->Runs(RowTop(0)));
    EXPECT_EQ(Expected({{'b', 3}}, cx), canvas->Runs(RowTop(1)));
    EXPECT_EQ(Expected({{'b', 5}}, cx), canvas->Runs(RowTop(2)));
    EXPECT_TRUE(canvas->AllUnpainted(RowTop(3), RowTop(7)));
    const std::vector<COLORREF> two = canvas->Block(0, RowTop(1), cx, RowTop(2));

    // The top row is drawn at y = 0 and the rows below it follow.
    canvas->Clear();
    ViewModeProbe::TopLine(*m_mode) = 1;
    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ(two, canvas->Block(0, RowTop(0), cx, RowTop(1)));
    EXPECT_EQ(Expected({{'b', 5}}, cx), canvas->Runs(RowTop(1)));
    EXPECT_TRUE(canvas->AllUnpainted(RowTop(2), RowTop(7)));

    // Only m_nVisibleLines rows are drawn.
    canvas->Clear();
    ViewModeProbe::TopLine(*m_mode) = 0;
    m_mode->SetVisibleLines(2);
    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ(Expected({{'b', 3}}, cx), canvas->Runs(RowTop(1)));
    EXPECT_TRUE(canvas->AllUnpainted(RowTop(2), RowTop(7)));
}

TEST_F(ModeDrawingTest, BinaryRowShorterThanTheColumnDrawsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Binary, Letters(90)));
    auto canvas = MakeCanvas(20, 4);
    m_mode->Draw(&canvas->DC(), 10);  // row 0 from byte 10, row 1 (10 bytes) nothing
    EXPECT_EQ(Expected({{'b', 20}}, 5 + 20 * m_cw), canvas->Runs(RowTop(0)));
    EXPECT_TRUE(canvas->AllUnpainted(RowTop(1), RowTop(4)));
}

// Tabs expand from the tab origin: nFirstColumn for a row in one piece, 0 for the pieces of
// a row with a selection (a tab at x = 5 goes to the stop at 8 characters).
TEST_F(ModeDrawingTest, AsciiTabsExpandToTheDefaultStops) {
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Ascii, "a\tb\n"));
    auto canvas = MakeCanvas(12, 2);
    const int cx = 5 + 12 * m_cw;
    const int stop = 8 * m_cw;

    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ("-5 b" + std::to_string(stop + m_cw - 5) + " -" + std::to_string(cx - stop - m_cw),
              canvas->Runs(RowTop(0)));
    const std::vector<COLORREF> onePiece = canvas->Block(0, 0, cx, m_nCellHeight);

    // 'b' selected: the piece "a\t" ends at the stop, the selected 'b' follows it.
    canvas->Clear();
    ViewModeProbe::SelStart(*m_mode) = 3;
    ViewModeProbe::SelEnd(*m_mode) = 4;
    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ("-5 b" + std::to_string(stop - 5) + " S" + std::to_string(m_cw) + " -" +
                  std::to_string(cx - stop - m_cw),
              canvas->Runs(RowTop(0)));

    // The tab selected: its piece runs from after 'a' to the stop.
    canvas->Clear();
    ViewModeProbe::SelStart(*m_mode) = 2;
    ViewModeProbe::SelEnd(*m_mode) = 3;
    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ("-5 b" + std::to_string(m_cw) + " S" + std::to_string(stop - 5 - m_cw) + " b" +
                  std::to_string(m_cw) + " -" + std::to_string(cx - stop - m_cw),
              canvas->Runs(RowTop(0)));

    // Without a selection the same glyphs as in one piece.
    canvas->Clear();
    ViewModeProbe::SelEnd(*m_mode) = 0;
    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ(onePiece, canvas->Block(0, 0, cx, m_nCellHeight));

    // Scrolled by one column, a row in one piece counts its stops from nFirstColumn pixels.
    canvas->Clear();
    m_mode->Draw(&canvas->DC(), 1);
    EXPECT_EQ("-5 b" + std::to_string(stop + 1 + m_cw - 5) + " -" + std::to_string(cx - stop - 1 - m_cw),
              canvas->Runs(RowTop(0)));
}

// NUL, tab and CR are glyphs of the font, each in its own cell: no tab expansion, no break.
TEST_F(ModeDrawingTest, BinaryDrawsControlBytesAsCharactersInPlace) {
    const std::string bytes("A\x00" "B\x09" "C\x0D" "D", 7);
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Binary, bytes));
    ASSERT_EQ(0u, m_mode->LastLine());
    ASSERT_EQ(7u, m_mode->Row(0).nLength);
    auto canvas = MakeCanvas(12, 2);
    const int cx = 5 + 12 * m_cw;
    m_mode->Draw(&canvas->DC(), 0);

    Canvas reference(&m_ctrl, m_font, cx, RowHeight());
    CDC& ref = reference.DC();
    const int plain = ref.GetTextExtent(bytes.data(), 7).cx;
    ASSERT_NE(plain, static_cast<int>(ref.GetTabbedTextExtent(bytes.data(), 7, 0, nullptr).cx));
    EXPECT_EQ("-5 b" + std::to_string(plain) + " -" + std::to_string(cx - 5 - plain), canvas->Runs(RowTop(0)));

    ref.SetBkColor(kBack);
    ref.SetTextColor(kText);
    for (int i = 0; i < 7; ++i) ref.TextOut(5 + ref.GetTextExtent(bytes.data(), i).cx, 0, bytes.data() + i, 1);
    EXPECT_EQ(reference.Block(0, 0, cx, m_nCellHeight), canvas->Block(0, 0, cx, m_nCellHeight));
}

// Rows are drawn with the wide calls: a UTF-16 or UTF-8 row draws exactly as the wide text
// output of its characters, in every script, with no detour through the ANSI code page.
TEST_F(ModeDrawingTest, TextRowsDrawTheirCharactersWithTheWideCalls) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string utf8;
    };
    const Case cases[] = {
        {"latin_accents", u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
        {"greek", u"\u0391\u03B8\u03AE\u03BD\u03B1", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
        {"cyrillic", u"\u041C\u043E\u0441\u043A\u0432\u0430", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
        {"japanese", u"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"combining_mark", u"e\u0301a", "e\xCC\x81" "a"},
        {"outside_the_bmp", u"a\U0001D11Eb", "a\xF0\x9D\x84\x9E" "b"},
        {"tab", u"a\tb", "a\tb"},
    };
    for (const Case& c : cases) {
        auto reference = MakeCanvas(12, 2);
        CDC& ref = reference->DC();
        ref.SetBkMode(OPAQUE);
        ref.SetBkColor(kBack);
        ref.SetTextColor(kText);
        const std::wstring w(c.text.begin(), c.text.end());
        ref.TabbedTextOut(5, 0, w.c_str(), static_cast<int>(w.size()), 0, nullptr, 0);
        const int cx = 5 + 12 * m_cw;
        ASSERT_NE(Expected({}, cx), reference->Runs(RowTop(0))) << c.name;

        ASSERT_NO_FATAL_FAILURE(Open(Kind::Unicode, testtext::Utf16Bytes(c.text + u"\n")));
        auto unicode = MakeCanvas(12, 2);
        m_mode->Draw(&unicode->DC(), 0);
        EXPECT_EQ(reference->Block(0, 0, cx, RowHeight()), unicode->Block(0, 0, cx, RowHeight())) << c.name;

        ASSERT_NO_FATAL_FAILURE(Open(Kind::Utf8, c.utf8 + "\n"));
        auto utf8 = MakeCanvas(12, 2);
        m_mode->Draw(&utf8->DC(), 0);
        EXPECT_EQ(reference->Block(0, 0, cx, RowHeight()), utf8->Block(0, 0, cx, RowHeight())) << c.name;
    }
}

// The fonts under test have these scripts' glyphs: they draw neither as the question marks
// that an ANSI conversion gives nor as the box of a character no font has.
TEST_F(ModeDrawingTest, GreekCyrillicAndJapaneseHaveGlyphs) {
    auto draw = [&](Kind kind, const std::string& bytes) {
        Open(kind, bytes);
        auto canvas = MakeCanvas(6, 2);
        m_mode->Draw(&canvas->DC(), 0);
        return canvas;
    };
    const auto marks = draw(Kind::Ascii, "???\n");
    const auto boxes = draw(Kind::Unicode, testtext::Utf16Bytes(u"\uE000\uE000\uE000\n"));
    for (const std::u16string& text : {std::u16string(u"\u0391\u03B8\u03AE"), std::u16string(u"\u041C\u043E\u0441"),
                                       std::u16string(u"\u65E5\u672C\u8A9E")}) {
        const auto shown = draw(Kind::Unicode, testtext::Utf16Bytes(text + u"\n"));
        for (int k = 0; k < 3; ++k) {
            const int x0 = 5 + k * m_cw, x1 = x0 + m_cw;
            const std::vector<COLORREF> cell = shown->Block(x0, 0, x1, RowHeight());
            EXPECT_NE(marks->Block(x0, 0, x1, RowHeight()), cell) << "character " << k;
            EXPECT_NE(boxes->Block(x0, 0, x1, RowHeight()), cell) << "character " << k;
            EXPECT_EQ(1u, shown->Colours(x0, 0, x1, m_nCellHeight).count(kText)) << "character " << k;
        }
    }
}

// A hit anywhere on a character outside the BMP lands on its first byte: never between the
// two units of a surrogate pair, never inside a UTF-8 sequence.
TEST_F(ModeDrawingTest, HitsNeverLandInsideACharacter) {
    struct Case {
        Kind kind;
        std::string bytes;
        std::set<LONGLONG> allowed;  // offsets from the row's start
    };
    const Case cases[] = {
        {Kind::Unicode, testtext::Utf16Bytes(u"A\U0001D11EB\n"), {0, 2, 6, 8}},
        {Kind::Utf8, "A\xF0\x9D\x84\x9E\xC3\xA9" "B\n", {0, 1, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Open(c.kind, c.bytes));
        std::set<LONGLONG> seen;
        for (int x = -3; x < 8 * m_cw; ++x) {
            const BYTE* p = m_mode->HitTest(0, x);
            ASSERT_NE(nullptr, p);
            seen.insert(p - RowStart(0));
        }
        for (LONGLONG n : seen) EXPECT_EQ(1u, c.allowed.count(n)) << "hit at offset " << n;
        EXPECT_EQ(1u, seen.count(0));
        EXPECT_EQ(1u, seen.count(*c.allowed.rbegin()));
    }
}

// A row may begin at an odd address (a scroll-box jump lands on any byte); its units are
// still read whole.
TEST_F(ModeDrawingTest, UnicodeRowAtAnOddAddressDrawsItsUnits) {
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Ascii, "AB\n"));
    auto ascii = MakeCanvas(6, 2);
    m_mode->Draw(&ascii->DC(), 0);

    ASSERT_NO_FATAL_FAILURE(Open(Kind::Unicode, std::string("\xFF\xFE\x20" "A\x00" "B\x00" "\x0D\x00", 9)));
    m_mode->ResetLines();
    ViewModeProbe::Row(*m_mode, 0) = LINEINFO{m_file.View() + 3, m_file.View() + 9, 4, LF_FIRSTLINE};
    ViewModeProbe::FirstLine(*m_mode) = ViewModeProbe::LastLine(*m_mode) = ViewModeProbe::TopLine(*m_mode) = 0;
    auto unicode = MakeCanvas(6, 2);
    m_mode->Draw(&unicode->DC(), 0);
    const int cx = 5 + 6 * m_cw;
    EXPECT_EQ(ascii->Block(0, 0, cx, RowHeight()), unicode->Block(0, 0, cx, RowHeight()));
}

// ---- hit testing ----

struct HitCase {
    const char* name;
    Kind kind;
    std::string bytes;
    UINT nLine;
    int nCells, nDelta;  // x = nCells character widths + nDelta pixels
    LONGLONG nExpected;  // bytes from the row's start; -1: NULL
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTestTest : public ModeDrawingTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTestTest, FindsTheCharacterUnderX) {
    const HitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.kind, c.bytes));
    const BYTE* p = m_mode->HitTest(c.nLine, c.nCells * m_cw + c.nDelta);
    if (c.nExpected < 0) {
        EXPECT_EQ(nullptr, p);
    } else {
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.nExpected, p - RowStart(c.nLine));
    }
}

// Rows: "abcdefghij", "", "a<tab>b"; then no row.
const std::string kHitAscii = "abcdefghij\n\na\tb\n";

INSTANTIATE_TEST_SUITE_P(
    Clicks, HitTestTest,
    ::testing::Values(
        HitCase{"ascii_first_character", Kind::Ascii, kHitAscii, 0, 0, 0, 0},
        HitCase{"ascii_inside_a_character", Kind::Ascii, kHitAscii, 0, 3, 7, 3},
        HitCase{"ascii_last_pixel_of_a_character", Kind::Ascii, kHitAscii, 0, 4, -1, 3},
        HitCase{"ascii_left_of_the_text", Kind::Ascii, kHitAscii, 0, 0, -100, 0},
        HitCase{"ascii_last_character", Kind::Ascii, kHitAscii, 0, 10, -1, 9},
        HitCase{"ascii_just_beyond_the_end", Kind::Ascii, kHitAscii, 0, 10, 0, 10},
        HitCase{"ascii_far_beyond_the_end", Kind::Ascii, kHitAscii, 0, 0, INT_MAX - 5, 10},
        HitCase{"ascii_empty_line", Kind::Ascii, kHitAscii, 1, 3, 0, 0},
        HitCase{"ascii_tab_from_its_start", Kind::Ascii, kHitAscii, 2, 1, 0, 1},
        HitCase{"ascii_tab_up_to_the_stop", Kind::Ascii, kHitAscii, 2, 8, -1, 1},
        HitCase{"ascii_after_the_tab", Kind::Ascii, kHitAscii, 2, 8, 0, 2},
        HitCase{"ascii_after_the_tabbed_line", Kind::Ascii, kHitAscii, 2, 9, 0, 3},
        HitCase{"ascii_row_without_start", Kind::Ascii, kHitAscii, 3, 0, 0, -1},
        HitCase{"ascii_row_399_empty", Kind::Ascii, kHitAscii, 399, 0, 0, -1},
        HitCase{"ascii_row_400", Kind::Ascii, kHitAscii, 400, 0, 0, -1},
        HitCase{"ascii_row_max", Kind::Ascii, kHitAscii, UINT_MAX, 0, 0, -1},
        HitCase{"unicode_second_unit", Kind::Unicode, testtext::Utf16Bytes(u"A\u00E9B\tC"), 0, 1, 0, 2},
        HitCase{"unicode_accented_unit", Kind::Unicode, testtext::Utf16Bytes(u"A\u00E9B\tC"), 0, 2, -1, 2},
        HitCase{"unicode_tab", Kind::Unicode, testtext::Utf16Bytes(u"A\u00E9B\tC"), 0, 8, -1, 6},
        HitCase{"unicode_after_the_tab", Kind::Unicode, testtext::Utf16Bytes(u"A\u00E9B\tC"), 0, 8, 0, 8},
        HitCase{"unicode_beyond_the_end", Kind::Unicode, testtext::Utf16Bytes(u"A\u00E9B\tC"), 0, 9, 0, 10},
        HitCase{"unicode_row_without_start", Kind::Unicode, testtext::Utf16Bytes(u"A"), 1, 0, 0, -1},
        HitCase{"utf8_second_character", Kind::Utf8, "A\xC3\xA9" "B\tC", 0, 1, 0, 1},
        HitCase{"utf8_inside_the_accent", Kind::Utf8, "A\xC3\xA9" "B\tC", 0, 2, -1, 1},
        HitCase{"utf8_after_the_accent", Kind::Utf8, "A\xC3\xA9" "B\tC", 0, 2, 0, 3},
        HitCase{"utf8_after_the_tab", Kind::Utf8, "A\xC3\xA9" "B\tC", 0, 8, 0, 5},
        HitCase{"utf8_beyond_the_end", Kind::Utf8, "A\xC3\xA9" "B\tC", 0, 9, 0, 6},
        HitCase{"utf8_invalid_byte_is_one_character", Kind::Utf8, "A\xFF" "B", 0, 2, 0, 2},
        HitCase{"binary_tab_is_one_cell", Kind::Binary, "A\tB\rCDEFGH", 0, 2, 0, 2},
        HitCase{"binary_cr_is_one_cell", Kind::Binary, "A\tB\rCDEFGH", 0, 3, 0, 3},
        HitCase{"binary_last_byte", Kind::Binary, "A\tB\rCDEFGH", 0, 10, -1, 9},
        HitCase{"binary_beyond_the_end", Kind::Binary, "A\tB\rCDEFGH", 0, 10, 0, 10},
        HitCase{"binary_row_400", Kind::Binary, "A\tB\rCDEFGH", 400, 0, 0, -1}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST_F(ModeDrawingTest, ClickPointHitsTheRowAndCharacterUnderIt) {
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Ascii, kHitAscii));
    const int h = RowHeight();
    CPoint pt(3 * m_cw + 2, 2);
    EXPECT_EQ(RowStart(0) + 3, m_mode->PointToData(pt));
    pt = CPoint(2 * m_cw, -7);  // above the client area: the top row
    EXPECT_EQ(RowStart(0) + 2, m_mode->PointToData(pt));
    pt = CPoint(8 * m_cw, 2 * h + 1);
    EXPECT_EQ(RowStart(2) + 2, m_mode->PointToData(pt));
    ViewModeProbe::TopLine(*m_mode) = 2;
    pt = CPoint(8 * m_cw, 1);
    EXPECT_EQ(RowStart(2) + 2, m_mode->PointToData(pt));
}

// Without a font handle the client DC measures in its own font.
TEST_F(ModeDrawingTest, HitTestWithoutAFontMeasuresInTheDefaultFont) {
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Ascii, "WWWiii\n"));
    int nThree = 0;
    {
        CClientDC dc(&m_ctrl);
        nThree = dc.GetTextExtent("WWW", 3).cx;
    }
    ASSERT_NE(3 * m_cw, nThree);
    CFont none;
    for (CFont* pFont : {static_cast<CFont*>(nullptr), &none}) {
        m_settings.SetFont(pFont);
        EXPECT_EQ(RowStart(0) + 3, m_mode->HitTest(0, nThree));
        EXPECT_EQ(RowStart(0) + 2, m_mode->HitTest(0, nThree - 1));
    }
}

// ---- lines wider than 65,535 pixels ----

// The character that a 16-bit signed reading of the system's tabbed extents finds.
int SignedSixteenBitHit(CWnd* pWnd, CFont& font, const char* psz, int n, int x) {
    CClientDC dc(pWnd);
    const HGDIOBJ hOld = dc.SelectObject(&font);
    int nHit = n;
    for (int i = 1; i <= n; ++i) {
        const short w = static_cast<short>(LOWORD(::GetTabbedTextExtentA(dc.m_hDC, psz, i, 0, nullptr)));
        if (5 + w > x + 5) {
            nHit = i - 1;
            break;
        }
    }
    dc.SelectObject(hOld);
    return nHit;
}

TEST_F(ModeDrawingTest, HitTestOnAVeryWideLineFindsTheExactCharacter) {
    ASSERT_NO_FATAL_FAILURE(UseFont(-64));
    std::string line = Letters(2048);
    for (size_t i = 50; i < line.size(); i += 250) line[i] = '\t';
    const int stop = 8 * m_cw;
    // The place after each character, by the verified tab rule.
    std::vector<LONGLONG> ends;
    LONGLONG w = 0;
    for (char ch : line) ends.push_back(w = ch == '\t' ? (w / stop + 1) * stop : w + m_cw);
    ASSERT_GT(w, 65536);

    ASSERT_NO_FATAL_FAILURE(Open(Kind::Ascii, line + "\n"));
    ASSERT_EQ(2048u, m_mode->Row(0).nLength);
    for (int x : {40000, 65540, 70000}) {
        size_t nExpected = 0;
        while (nExpected < ends.size() && ends[nExpected] <= x) ++nExpected;
        ASSERT_LT(nExpected, ends.size());
        EXPECT_EQ(RowStart(0) + nExpected, m_mode->HitTest(0, x)) << "x " << x;
    }
    // What reading the system's widths as 16-bit signed values would have answered.
    EXPECT_EQ(2048, SignedSixteenBitHit(&m_ctrl, m_font, line.data(), 2048, 40000));

    // A Unicode line of 1024 units passes 32,767 pixels too.
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Unicode, testtext::Utf16Bytes(std::u16string(1024, u'\u00E9'))));
    const int x = 36000;
    ASSERT_GT(1024 * m_cw, x);
    EXPECT_EQ(RowStart(0) + 2 * (x / m_cw), m_mode->HitTest(0, x));
    const std::string ansi(1024, '\xE9');
    EXPECT_EQ(1024, SignedSixteenBitHit(&m_ctrl, m_font, ansi.data(), 1024, x));
}

// A piece wider than 65,535 pixels before the selection: the system's 16-bit width of it
// would bring the selected piece back on screen.
TEST_F(ModeDrawingTest, SelectionBeyondAVeryWidePieceStaysOffScreen) {
    ASSERT_NO_FATAL_FAILURE(UseFont(-64));
    const std::string line(2048, 'M');
    const int k = 65536 / m_cw + 3;  // characters before the selection
    ASSERT_NO_FATAL_FAILURE(Open(Kind::Ascii, line + "\n"));
    ViewModeProbe::SelStart(*m_mode) = k + 1;
    ViewModeProbe::SelEnd(*m_mode) = k + 21;

    auto canvas = MakeCanvas(30, 1);
    const int cx = 5 + 30 * m_cw;
    {
        CClientDC dc(&m_ctrl);
        const HGDIOBJ hOld = dc.SelectObject(&m_font);
        const int wrapped = LOWORD(::GetTabbedTextExtentA(dc.m_hDC, line.data(), k, 0, nullptr));
        dc.SelectObject(hOld);
        ASSERT_EQ((k * m_cw) & 0xFFFF, wrapped);
        ASSERT_LT(5 + wrapped + m_cw, cx);  // a 16-bit advance would show the selection
    }
    m_mode->Draw(&canvas->DC(), 0);
    EXPECT_EQ("-5 b" + std::to_string(cx - 5), canvas->Runs(RowTop(0)));
    EXPECT_EQ(0u, canvas->Colours(0, 0, cx, m_nCellHeight).count(kSelText));
}

}  // namespace
