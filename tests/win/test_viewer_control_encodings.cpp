// Readmes in every script on a real control: UTF-16 in Greek, Cyrillic and Japanese, UTF-8
// with and without its signature, UTF-16 without one; what the screen shows, what the
// clipboard gets, where rows end at the piece limit and across view slides, and where a
// drag's selection lands.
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
        std::set<LONGLONG> boundaries;  // file offsets where a selection may begin or end
    } cases[] = {
        {"utf8", "\xEF\xBB\xBF" "a\xC3\xA9\xE6\x97\xA5\xF0\x9D\x84\x9E" "b\n", {3, 4, 6, 9, 13, 14}},
        {"utf16", testtext::Utf16Bytes(u"a\u00E9\u65E5\U0001D11Eb\n"), {2, 4, 6, 8, 12, 14}},
    };
    int nFile = 0;
    for (const auto& c : cases) {
        const std::string name = "d" + std::to_string(nFile++) + ".txt";
        ASSERT_TRUE(OpenBytes(c.bytes, 0, name.c_str())) << c.name;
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
