// Readmes in every script on a real control: UTF-16 in Greek, Cyrillic and Japanese, UTF-8
// with and without its signature, UTF-16 without one, DOS 437 and Shift-JIS; what the screen
// shows, what the clipboard gets, where rows end at the piece limit and across view slides,
// where a drag's selection lands, and what a change of encoding keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fileaccess/CFileWindow.h"
#include "framework/CClientDC.h"
#include "framework/ScopedSelection.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CUtf8Mode.h"
#include "viewer/modes/CViewMode.h"

namespace {

// Greek, Cyrillic and Japanese lines, as a readme mixing them.
const std::u16string kScripts = u"\u0395\u03B3\u03BA\u03B1\u03C4\u03AC\u03C3\u03C4\u03B1\u03C3\u03B7\r\n"
                                u"\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043A\u0430\r\n"
                                u"\u30A4\u30F3\u30B9\u30C8\u30FC\u30EB\u65B9\u6CD5\r\n";
const std::wstring kScriptsW(kScripts.begin(), kScripts.end());

// A DOS readme: box drawing, shades and the glyphs of control bytes (01 smiley, 03 heart,
// 0E notes, 10 pointer), and the same text as the screen shows it.
const std::string kNfo = "\xC9\xCD\xCD\xCD\xCD\xBB\r\n\xBA\x01 Demo \x03\x0E\x10 \xB0\xB1\xB2\xDB\xBA\r\n"
                         "\xC8\xCD\xCD\xCD\xCD\xBC\r\n"
                         "Demo Quest, traduction francaise 1.2 par l'equipe.\r\nMerci a tous les testeurs !\r\n";
const std::wstring kNfoShown = L"\x2554\x2550\x2550\x2550\x2550\x2557\r\n"
                               L"\x2551\x263A Demo \x2665\x266B\x25BA \x2591\x2592\x2593\x2588\x2551\r\n"
                               L"\x255A\x2550\x2550\x2550\x2550\x255D\r\n"
                               L"Demo Quest, traduction francaise 1.2 par l'equipe.\r\nMerci a tous les testeurs !\r\n";
// A Shift-JIS readme: kana, kanji (two whose trail byte is 5C, a backslash, and one whose
// trail is 41, an 'A'), half-width katakana and ASCII.
const std::wstring kJapanese = L"\x30A4\x30F3\x30B9\x30C8\x30FC\x30EB\x65B9\x6CD5 \xFF72\xFF9D\xFF7D\xFF84 v1.2\r\n"
                               L"\x8868\x793A\x30BD\x30D5\x30C8 \x30A2 OK\r\n"
                               L"\x65E5\x672C\x8A9E\x30C6\x30AD\x30B9\x30C8\r\n";

std::string InCodePage(UINT nCodePage, const std::wstring& s) {
    const int n = ::WideCharToMultiByte(nCodePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(nCodePage, 0, s.data(), n ? static_cast<int>(s.size()) : 0, &out[0], n, nullptr, nullptr);
    return out;
}

std::string Utf16Of(const std::wstring& s) { return testtext::Utf16Bytes(std::u16string(s.begin(), s.end())); }

// The file offsets where a Shift-JIS character begins, read from the file's start.
std::set<LONGLONG> ShiftJisStarts(const std::string& bytes) {
    std::set<LONGLONG> starts;
    for (size_t i = 0; i < bytes.size();) {
        starts.insert(static_cast<LONGLONG>(i));
        const BYTE b = static_cast<BYTE>(bytes[i]);
        const bool bLead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        i += bLead && i + 1 < bytes.size() ? 2 : 1;
    }
    starts.insert(static_cast<LONGLONG>(bytes.size()));
    return starts;
}

void SelectAllAndCopy(CBFViewCtrl& ctrl) {
    HeldKeys keys({VK_CONTROL});
    ctrl.SendMessage(WM_KEYDOWN, 'A', 1);
    ctrl.SendMessage(WM_KEYDOWN, 'C', 1);
}

class ViewerEncodingTest : public ViewerTest {
protected:
    // The client area as the screen shows it after a paint: rows of pixels.
    std::vector<COLORREF> Screen() {
        m_ctrl.Invalidate(FALSE);
        m_ctrl.UpdateWindow();
        RECT rc = {};
        ::GetClientRect(m_ctrl.m_hWnd, &rc);
        HDC hdc = ::GetDC(m_ctrl.m_hWnd);
        std::vector<COLORREF> v;
        for (int y = 0; y < 3 * m_ctrl.LineHeight(); ++y)
            for (int x = 0; x < 200; ++x) v.push_back(::GetPixel(hdc, x, y));
        ::ReleaseDC(m_ctrl.m_hWnd, hdc);
        return v;
    }

    // Every row of the table begins and ends on a character boundary of the UTF-8 text, and
    // decodes without a replacement character (the file is well-formed).
    void ExpectWholeCharacterRows(const char* where) {
        auto* pMode = static_cast<CUtf8Mode*>(m_ctrl.m_pMode);
        const CFileWindow& f = m_ctrl.m_file;
        const BYTE* pViewEnd = f.View() + f.ViewLength();
        for (UINT i = pMode->FirstLine(); i <= pMode->LastLine() && i < MAX_LINES; ++i) {
            const LINEINFO& r = pMode->Row(i);
            if (!r.pStart) continue;
            EXPECT_NE(0x80, r.pStart[0] & 0xC0) << where << ": row " << i << " begins inside a character";
            const BYTE* pEnd = r.pStart + r.nLength;
            if (pEnd < pViewEnd) EXPECT_NE(0x80, *pEnd & 0xC0) << where << ": row " << i << " ends inside a character";
            const int n = pMode->LoadUnits(r.pStart, r.nLength);
            for (int k = 0; k < n; ++k) ASSERT_NE(0xFFFD, pMode->Units()[k]) << where << ": row " << i;
        }
    }

    ClipboardTestLock m_clipboardLock;
};

}  // namespace

TEST_F(ViewerEncodingTest, Utf16ReadmeShowsAndCopiesEveryScript) {
    ASSERT_TRUE(OpenBytes(testtext::Utf16Bytes(kScripts), 0, "scripts.txt"));
    ASSERT_EQ(DISPLAY_UNICODE, m_ctrl.m_nDisplayType);
    const std::vector<COLORREF> shown = Screen();
    // The same rows as the question marks an ANSI conversion would give.
    std::string marks;
    for (char16_t c : kScripts) marks += c == u'\r' || c == u'\n' ? static_cast<char>(c) : '?';
    ASSERT_TRUE(OpenBytes(marks, DISPLAY_ASCII, "marks.txt"));
    const std::vector<COLORREF> asMarks = Screen();
    const size_t nRow = shown.size() / 3;
    for (size_t r = 0; r < 3; ++r)
        EXPECT_NE(std::vector<COLORREF>(asMarks.begin() + r * nRow, asMarks.begin() + (r + 1) * nRow),
                  std::vector<COLORREF>(shown.begin() + r * nRow, shown.begin() + (r + 1) * nRow))
            << "row " << r;

    ASSERT_TRUE(OpenBytes(testtext::Utf16Bytes(kScripts), 0, "scripts.txt"));
    SelectAllAndCopy(m_ctrl);
    EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, kScriptsW));
}

TEST_F(ViewerEncodingTest, Utf8ShowsAndCopiesItsTextWithOrWithoutTheSignature) {
    // Accents, CJK, a character outside the BMP; the signed file also has an invalid byte.
    const std::string text = "Install\xC3\xA9 \xC3\xA0 l'\xC3\xA9t\xC3\xA9\r\n\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9D\x84\x9E\r\n"
                             "Thanks to everyone who tested it, and have fun.\r\n";
    const std::wstring wide = L"Install\xE9 \xE0 l'\xE9t\xE9\r\n\x65E5\x672C \xD834\xDD1E\r\n"
                              L"Thanks to everyone who tested it, and have fun.\r\n";
    struct {
        const char* name;
        std::string bytes;
        WORD wBom;
        std::wstring copied;
    } cases[] = {
        {"signature", "\xEF\xBB\xBF" + text + "bad \xFF!", 3, wide + L"bad \xFFFD!"},
        {"no_signature", text, 0, wide},
    };
    int nFile = 0;
    for (const auto& c : cases) {
        const std::string name = "u" + std::to_string(nFile++) + ".txt";
        ASSERT_TRUE(OpenBytes(c.bytes, 0, name.c_str())) << c.name;
        ASSERT_EQ(DISPLAY_UTF8, m_ctrl.m_nDisplayType) << c.name;
        EXPECT_EQ(c.wBom, m_ctrl.m_pMode->SignatureSize()) << c.name;
        // The signature is not shown: the first row begins after it.
        EXPECT_EQ(m_ctrl.m_file.View() + c.wBom, m_ctrl.m_pMode->Row(0).pStart) << c.name;
        EXPECT_EQ("Install\xC3\xA9 \xC3\xA0 l'\xC3\xA9t\xC3\xA9", RowText(0)) << c.name;
        SelectAllAndCopy(m_ctrl);
        EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, c.copied)) << c.name;
        // Saving writes the selected bytes unchanged.
        const std::string saved = Path("saved.txt");
        ::DeleteFileA(saved.c_str());
        ASSERT_TRUE(m_ctrl.m_pMode->SaveSelection(saved.c_str())) << c.name;
        EXPECT_EQ(c.bytes, testpaths::ReadFileBytes(saved)) << c.name;
    }
    // A part from inside the text: the characters of those bytes.
    m_ctrl.SetSelection(20, 0, 28, 0);
    EXPECT_TRUE(m_ctrl.CopySelection());
    EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, std::wstring(L"\r\n\x65E5\x672C")));
}

TEST_F(ViewerEncodingTest, Utf16WithoutSignatureIsTextOnlyWhenTheStrictTestHolds) {
    const std::u16string french = u"Install\u00E9 \u00E0 l'\u00E9t\u00E9, d\u00E9j\u00E0 fini.\r\n";
    ASSERT_TRUE(OpenBytes(testtext::Utf16Bytes(french + french, false), 0, "fr.txt"));
    EXPECT_EQ(DISPLAY_UNICODE, m_ctrl.m_nDisplayType);
    EXPECT_EQ(0, m_ctrl.m_pMode->SignatureSize());
    SelectAllAndCopy(m_ctrl);
    const std::wstring w(french.begin(), french.end());
    EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, w + w));
    // Binary bytes that are half zeros: refused, shown as binary.
    std::string bin;
    for (int i = 0; i < 64; ++i) bin += std::string(1, static_cast<char>(0x80 + i)) + std::string(1, '\0') + "\x01\x00\x00\x00";
    ASSERT_TRUE(OpenBytes(bin, 0, "b.dat"));
    EXPECT_EQ(DISPLAY_BINARY, m_ctrl.m_nDisplayType);
}

// A line longer than the 2,048-byte piece: the piece ends before the character the limit
// would cut, and the next row begins with it.
TEST_F(ViewerEncodingTest, Utf8RowsAtThePieceLimitEndBeforeACharacter) {
    struct {
        const char* name;
        size_t nAscii;
        std::string ch;
    } cases[] = {
        {"two_bytes_across", 2047, "\xC3\xA9"},
        {"three_bytes_across", 2046, "\xE6\x97\xA5"},
        {"four_bytes_across", 2046, "\xF0\x9D\x84\x9E"},
        {"four_bytes_ending_at_it", 2044, "\xF0\x9D\x84\x9E"},
    };
    int nFile = 0;
    for (const auto& c : cases) {
        const std::string bytes = "\xEF\xBB\xBF" + std::string(c.nAscii, 'a') + c.ch + "z\n";
        const std::string name = "p" + std::to_string(nFile++) + ".txt";
        ASSERT_TRUE(OpenBytes(bytes, 0, name.c_str())) << c.name;
        ASSERT_EQ(DISPLAY_UTF8, m_ctrl.m_nDisplayType);
        const bool bFits = c.nAscii + c.ch.size() <= 2048;
        EXPECT_EQ(bFits ? std::string(c.nAscii, 'a') + c.ch : std::string(c.nAscii, 'a'), RowText(0)) << c.name;
        EXPECT_EQ(bFits ? std::string("z") : c.ch + "z", RowText(1)) << c.name;
        ExpectWholeCharacterRows(c.name);
        // Up from the end finds the same rows.
        m_ctrl.ScrollToBottom();
        ExpectWholeCharacterRows(c.name);
    }
}

// A file of several views whose characters and long lines straddle every view boundary:
// paging, jumps and the way back up never show a row that begins or ends inside one.
TEST_F(ViewerEncodingTest, Utf8RowsStayWholeAcrossViewSlides) {
    std::string bytes = "\xEF\xBB\xBF";
    const char* chars[] = {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9D\x84\x9E", "a"};
    for (int i = 0; bytes.size() < (1u << 20); ++i) {
        const int nLen = i % 17 == 0 ? 3000 : 5 + i % 90;  // some lines of more than one piece
        for (int k = 0; k < nLen; ++k) bytes += chars[(i + k) % 4];
        bytes += "\r\n";
    }
    ASSERT_TRUE(OpenBytes(bytes, 0, "big.txt"));
    ASSERT_EQ(DISPLAY_UTF8, m_ctrl.m_nDisplayType);
    std::set<LONGLONG> viewStarts;
    for (int i = 0; i < 5000 && m_ctrl.m_pMode->PageDown(); ++i) {
        viewStarts.insert(m_ctrl.m_file.ViewStart());
        ASSERT_NO_FATAL_FAILURE(ExpectWholeCharacterRows("page down"));
    }
    EXPECT_GT(viewStarts.size(), 2u) << "the test must slide the view";
    for (int i = 0; i < 50; ++i) {
        m_ctrl.PageUp();
        ASSERT_NO_FATAL_FAILURE(ExpectWholeCharacterRows("page up"));
    }
    CViewMode& mode = *m_ctrl.m_pMode;
    for (UINT k = 1; k < 40; ++k) {
        mode.ScrollToThumb(static_cast<UINT>(static_cast<ULONGLONG>(mode.ScrollRange()) * k / 40));
        ASSERT_NO_FATAL_FAILURE(ExpectWholeCharacterRows("jump"));
        mode.LineUp();
        ASSERT_NO_FATAL_FAILURE(ExpectWholeCharacterRows("line up after a jump"));
    }
    m_ctrl.ScrollToBottom();
    ASSERT_NO_FATAL_FAILURE(ExpectWholeCharacterRows("bottom"));
}

// A drag over UTF-8 and UTF-16 rows selects whole characters wherever the pointer goes.
TEST_F(ViewerEncodingTest, DragSelectsWholeCharacters) {
    struct {
        const char* name;
        std::string bytes;
        short nType;
        std::set<LONGLONG> boundaries;  // file offsets where a selection may begin or end
    } cases[] = {
        {"utf8", "\xEF\xBB\xBF" "a\xC3\xA9\xE6\x97\xA5\xF0\x9D\x84\x9E" "b\n", 0, {3, 4, 6, 9, 13, 14}},
        {"utf16", testtext::Utf16Bytes(u"a\u00E9\u65E5\U0001D11Eb\n"), 0, {2, 4, 6, 8, 12, 14}},
        // a, the kana 83 41, half-width B1, the kanji 95 5C, a kanji and b.
        {"shift_jis", "a\x83\x41\xB1\x95\x5C\x8E\x9A" "b\n", DISPLAY_SHIFTJIS, {0, 1, 3, 4, 6, 8, 9}},
    };
    int nFile = 0;
    for (const auto& c : cases) {
        const std::string name = "d" + std::to_string(nFile++) + ".txt";
        ASSERT_TRUE(OpenBytes(c.bytes, c.nType, name.c_str())) << c.name;
        const int y = m_ctrl.LineHeight() / 2;
        std::set<LONGLONG> seen;
        for (int x0 = 0; x0 < 120; x0 += 3) {
            m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y));
            m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 + 11, y));
            m_ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x0 + 11, y));
            const CViewMode& mode = *m_ctrl.m_pMode;
            if (!mode.HasSelection()) continue;
            for (LONGLONG n : {mode.SelStart() - 1, mode.SelEnd() - 1}) {
                EXPECT_EQ(1u, c.boundaries.count(n)) << c.name << ": selection edge at " << n << " from x " << x0;
                seen.insert(n);
            }
        }
        EXPECT_GE(seen.size(), 4u) << c.name << ": the drags must select something";
    }
}

// Scrolled right, a UTF-8 row is drawn from a later character, counted in units as the bar
// counts them: the pointer selects the characters it is on, not bytes from the row's start.
TEST_F(ViewerEncodingTest, Utf8DragSelectsUnderThePointerWhenScrolledRight) {
    std::string bytes = "\xEF\xBB\xBF";
    for (int i = 0; i < 35; ++i) bytes += "a\xC3\xA9";  // characters at 3, 4, 6, 7, 9, ...
    ASSERT_TRUE(OpenBytes(bytes + "\n", 0, "wide.txt"));
    ASSERT_EQ(DISPLAY_UTF8, m_ctrl.m_nDisplayType);
    auto offset = [](int nChar) { return 3 + 3 * (nChar / 2) + (nChar % 2); };
    CClientDC dc(&m_ctrl);
    ScopedSelection font(dc, m_ctrl.m_font.GetSafeHandle());
    const int cx = dc.GetTextExtent("W", 1).cx;
    const int y = m_ctrl.LineHeight() / 2;
    auto at = [&](int nChar) { return MAKELPARAM(nChar * cx + cx / 2, y); };
    for (int nColumn : {0, 15, 40}) {
        SCOPED_TRACE("column " + std::to_string(nColumn));
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_POS;
        si.nPos = nColumn;
        ::SetScrollInfo(m_ctrl.m_hWnd, SB_HORZ, &si, TRUE);
        m_ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(2));
        m_ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(5));
        m_ctrl.SendMessage(WM_LBUTTONUP, 0, at(5));
        EXPECT_EQ(m_ctrl.m_pMode->SelStart(), offset(nColumn + 2) + 1);
        EXPECT_EQ(m_ctrl.m_pMode->SelEnd(), offset(nColumn + 5) + 1);
    }
}

// The DOS readme, detected by its name, and the Shift-JIS one, chosen by type: the screen
// shows what the same text shows from UTF-16, which the ANSI code page's letters do not; a
// copy is the text, 437's control bytes as the controls they are.
TEST_F(ViewerEncodingTest, CodePageReadmesShowTheirGlyphsAndCopyTheirText) {
    struct {
        const char* name;
        std::string bytes;
        const char* file;
        short nOpenAs;
        short nShown;
        std::wstring shown;
        std::wstring copied;
    } cases[] = {
        {"dos_437", kNfo, "readme.nfo", 0, DISPLAY_OEM437, kNfoShown, std::wstring(kNfo.begin(), kNfo.end())},
        {"shift_jis", InCodePage(932, kJapanese), "lisezmoi.txt", DISPLAY_SHIFTJIS, DISPLAY_SHIFTJIS, kJapanese,
         kJapanese},
    };
    // 437's bytes below 0x80 are ASCII: the copy widens them one to one.
    for (wchar_t& w : cases[0].copied) w = static_cast<wchar_t>(static_cast<BYTE>(w));
    int nFile = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        ASSERT_TRUE(OpenBytes(c.bytes, c.nOpenAs, c.file));
        ASSERT_EQ(c.nShown, m_ctrl.m_nDisplayType);
        const std::vector<COLORREF> shown = Screen();
        SelectAllAndCopy(m_ctrl);
        // A 437 box-drawing byte copies as the box-drawing character: only the controls differ.
        std::wstring copied = c.copied;
        if (c.nShown == DISPLAY_OEM437)
            for (size_t i = 0; i < copied.size(); ++i)
                if (copied[i] >= 0x80) copied[i] = kNfoShown[i];
        EXPECT_EQ(ClipboardUnicodeText(), std::make_pair(true, copied));

        const std::string wide = "w" + std::to_string(nFile) + ".txt";
        ASSERT_TRUE(OpenBytes(Utf16Of(c.shown), 0, wide.c_str()));
        ASSERT_EQ(DISPLAY_UNICODE, m_ctrl.m_nDisplayType);
        EXPECT_TRUE(shown == Screen()) << "the screen differs from the same text in UTF-16";
        const std::string ansi = "a" + std::to_string(nFile++) + ".txt";
        ASSERT_TRUE(OpenBytes(c.bytes, DISPLAY_ASCII, ansi.c_str()));
        EXPECT_FALSE(shown == Screen()) << "the ANSI code page shows it the same";
    }
}

// A line far longer than the 2,048-byte piece, in Shift-JIS with the limit on a pair's trail:
// no row begins or ends inside a pair, paging down and up and after a view slide.
TEST_F(ViewerEncodingTest, ShiftJisRowsNeverCutAPair) {
    std::wstring line = L"xy";
    while (line.size() < 3000) line += L"\x30A2\x8868\xFF71a\x65E5 ";
    std::wstring text;
    while (text.size() < 400000) text += line + L"\r\n" + L"\x672C\x6587\r\n";
    const std::string bytes = InCodePage(932, text);
    const std::set<LONGLONG> starts = ShiftJisStarts(bytes);
    ASSERT_EQ(0u, starts.count(2048)) << "the fixture must put a trail byte at the limit";
    ASSERT_TRUE(OpenBytes(bytes, DISPLAY_SHIFTJIS, "long.txt"));
    CViewMode& mode = *m_ctrl.m_pMode;
    auto expectWholeRows = [&](const char* where) {
        const CFileWindow& f = m_ctrl.m_file;
        for (UINT i = mode.FirstLine(); i <= mode.LastLine() && i < MAX_LINES; ++i) {
            const LINEINFO& r = mode.Row(i);
            if (!r.pStart) continue;
            const LONGLONG nAt = f.ViewStart() + (r.pStart - f.View());
            EXPECT_EQ(1u, starts.count(nAt)) << where << ": row " << i << " begins at " << nAt;
            EXPECT_EQ(1u, starts.count(nAt + r.nLength)) << where << ": row " << i << " ends inside a pair";
        }
    };
    EXPECT_EQ(2047u, mode.Row(0).nLength);
    expectWholeRows("top");
    std::set<LONGLONG> viewStarts;
    for (int i = 0; i < 400 && mode.PageDown(); ++i) {
        viewStarts.insert(m_ctrl.m_file.ViewStart());
        expectWholeRows("page down");
    }
    EXPECT_GT(viewStarts.size(), 1u) << "the test must slide the view";
    for (int i = 0; i < 40; ++i) {
        mode.PageUp();
        expectWholeRows("page up");
    }
    for (UINT k = 1; k < 20; ++k) {
        mode.ScrollToThumb(static_cast<UINT>(static_cast<ULONGLONG>(mode.ScrollRange()) * k / 20));
        expectWholeRows("jump");
        mode.LineUp();
        expectWholeRows("line up after a jump");
    }
}

// The encoding changed under a file of several views, scrolled into its middle with bytes
// selected: the row at the top holds the top row's first byte before the change (begins
// there, from one 8-bit encoding to another: a line start is one in each), and every one
// keeps the selection.
TEST_F(ViewerEncodingTest, AChangeOfEncodingKeepsTheTopRowAndTheSelection) {
    std::wstring text;
    for (int i = 0; text.size() < 600000; ++i) text += L"\x884C " + std::to_wstring(i) + L" \x30C6\x30AD\x30B9\x30C8 ok\r\n";
    const std::string bytes = InCodePage(932, text);
    ASSERT_TRUE(OpenBytes(bytes, DISPLAY_SHIFTJIS, "switch.txt"));
    ASSERT_TRUE(m_ctrl.m_pMode->ScrollToPosition(static_cast<LONGLONG>(bytes.size() / 2)));
    const LONGLONG nTop = m_ctrl.GetTopOffset();
    ASSERT_GT(nTop, static_cast<LONGLONG>(m_ctrl.m_file.WindowSize()));
    ASSERT_EQ('\n', bytes[static_cast<size_t>(nTop - 1)]);
    ASSERT_TRUE(m_ctrl.SetSelection(static_cast<DWORD>(nTop + 2), 0, static_cast<DWORD>(nTop + 9), 0));
    const short types[] = {DISPLAY_ASCII, DISPLAY_OEM437, DISPLAY_UTF8, DISPLAY_UNICODE, DISPLAY_SHIFTJIS, DISPLAY_UTF8,
                           DISPLAY_OEM437, DISPLAY_UNICODE, DISPLAY_ASCII, DISPLAY_SHIFTJIS};
    LONGLONG nBefore = nTop;
    bool bLineStart = true;  // the top row before the change begins a line of 8-bit text
    for (short nType : types) {
        SCOPED_TRACE("type " + std::to_string(nType));
        ASSERT_TRUE(m_ctrl.SetEncoding(nType));
        ASSERT_EQ(nType, m_ctrl.m_nDisplayType);
        const CViewMode& mode = *m_ctrl.m_pMode;
        const LONGLONG nShownTop = m_ctrl.GetTopOffset();
        if (nType != DISPLAY_UNICODE && bLineStart) {
            EXPECT_EQ(nBefore, nShownTop);
        } else {
            EXPECT_LE(nShownTop, nBefore);
            EXPECT_GT(nShownTop + mode.Row(mode.TopLine()).nLength + 2, nBefore);
        }
        EXPECT_EQ(nTop + 3, mode.SelStart());
        EXPECT_EQ(nTop + 10, mode.SelEnd());
        nBefore = nShownTop;
        bLineStart = nType != DISPLAY_UNICODE;
    }
    EXPECT_STREQ("Shift-JIS", static_cast<LPCSTR>(m_ctrl.m_pMode->GetName()));
}
