// Word wrap on a real control: long paragraphs in UTF-8, a line without blanks, UTF-16 with
// surrogate pairs; every row fits the window, ends after its last blank when it has one and
// never cuts a character; the moves, jumps, find and go-to on wrapped rows; a resize; the
// choice remembered for the next control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fileaccess/CFileWindow.h"
#include "framework/CClientDC.h"
#include "framework/ScopedSelection.h"
#include "framework/UniqueHandle.h"
#include "tests/support/PopupMenuDriver.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/ViewerFixture.h"
#include "uidriver/WindowWait.h"
#include "viewer/WrapSetting.h"
#include "viewer/modes/CViewMode.h"
#include "viewer/modes/Utf8Text.h"

namespace {

using Decoder = std::function<std::wstring(const BYTE*, UINT)>;

std::wstring FromUtf8(const BYTE* p, UINT n) {
    std::wstring s(Utf8Text::Utf16Length(p, n), L'\0');
    Utf8Text::ToUtf16(p, n, reinterpret_cast<WCHAR*>(&s[0]));
    return s;
}

std::wstring FromUtf16(const BYTE* p, UINT n) {
    std::wstring s;
    for (UINT i = 0; i + 1 < n; i += 2) s += static_cast<wchar_t>(p[i] | (p[i + 1] << 8));
    return s;
}

std::wstring FromBytes(const BYTE* p, UINT n) { return std::wstring(p, p + n); }

std::string Utf8(const std::wstring& s) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// A paragraph of Cyrillic and Latin words, as one line of nWords words.
std::wstring Paragraph(int nWords, int nSeed) {
    const wchar_t* words[] = {L"\u0423\u0440\u043E\u043A", L"patch", L"\u0432\u0435\u0440\u0441\u0438\u044F",
                              L"ROM", L"\u0442\u0435\u043A\u0441\u0442", L"translation", L"\u043C\u0435\u043D\u044E",
                              L"d\u00E9j\u00E0"};
    std::wstring s;
    for (int i = 0; i < nWords; ++i) {
        if (i) s += L' ';
        s += words[(i * 7 + nSeed) % 8];
    }
    return s;
}

// The value a test sets, put back as it was on every way out.
class WrapValueGuard {
public:
    WrapValueGuard() : m_bWas(WrapSetting::Read()) {}
    ~WrapValueGuard() { WrapSetting::Write(m_bWas); }

private:
    bool m_bWas;
};

class ViewerWrapTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        m_ctrl.SetWordWrap(TRUE);
    }

    // Pixels the text of the row's characters takes in the control's font, blanks at its end
    // left out: they may pass the edge, unseen.
    int TextWidth(const std::wstring& text) {
        std::wstring t = text;
        while (!t.empty() && (t.back() == L' ' || t.back() == L'\x3000')) t.pop_back();
        CClientDC dc(&m_ctrl);
        ScopedSelection font(dc, m_ctrl.m_font.GetSafeHandle());
        SIZE sz = {};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), t.c_str(), static_cast<int>(t.size()), &sz);
        return sz.cx;
    }
    int WrapWidth() const {
        RECT rc = {};
        ::GetClientRect(m_ctrl.m_hWnd, &rc);
        return rc.right - m_ctrl.m_pMode->LeftMargin();
    }

    // The table's rows: one after another, each within the width, each ending after a blank
    // when the row it was cut from had one, none beginning inside a character.
    void ExpectWrappedRows(const Decoder& decode, const std::function<bool(const BYTE*)>& startsChar,
                           const char* where) {
        const CViewMode& m = *m_ctrl.m_pMode;
        ASSERT_GT(m.LastLine(), m.FirstLine()) << where;
        const int nWidth = WrapWidth();
        for (UINT i = m.FirstLine(); i <= m.LastLine(); ++i) {
            const LINEINFO& r = m.Row(i);
            ASSERT_NE(r.pStart, nullptr) << where << ": row " << i;
            EXPECT_TRUE(startsChar(r.pStart)) << where << ": row " << i << " begins inside a character";
            const std::wstring text = decode(r.pStart, r.nLength);
            EXPECT_LE(TextWidth(text), nWidth) << where << ": row " << i;
            if (i < m.LastLine() && r.pNext) {
                EXPECT_EQ(r.pNext, m.Row(i + 1).pStart) << where << ": row " << i;
                const bool bCut = r.pNext == r.pStart + r.nLength;  // no line end between
                // A cut row that holds a blank ends after one: the next word starts the next row.
                if (bCut && i + 1 <= m.LastLine() && text.find(L' ') != std::wstring::npos)
                    EXPECT_EQ(text.back(), L' ') << where << ": row " << i;
            }
        }
    }

    // The row that holds the byte at nOffset is on screen.
    bool OnScreen(LONGLONG nOffset) const {
        const CViewMode& m = *m_ctrl.m_pMode;
        for (UINT i = m.TopLine(); i < m.TopLine() + m.VisibleLines() - 1 && i <= m.LastLine(); ++i) {
            const LONGLONG nFirst = m.DataToPos(m.Row(i).pStart) - 1;
            if (nOffset >= nFirst && nOffset < nFirst + m.Row(i).nLength + 2) return true;
        }
        return false;
    }
    LONGLONG TopOffset() const { return m_ctrl.GetTopOffset(); }

    bool WaitForSearch() {
        const DWORD dwStart = ::GetTickCount();
        while (m_ctrl.IsSearching()) {
            if (::GetTickCount() - dwStart > 60000) return false;
            PumpMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        PumpMessages();
        return true;
    }

    // A readme of nLines paragraphs, each a long line, UTF-8 without a signature.
    std::string Readme(int nLines) {
        std::string text;
        for (int i = 0; i < nLines; ++i) text += Utf8(L"\u00A7" + std::to_wstring(i) + L" " + Paragraph(40 + i % 13, i)) + "\r\n";
        return text;
    }
};

}  // namespace

TEST_F(ViewerWrapTest, AUtf8ParagraphWrapsAtItsBlanksWithoutAHorizontalBar) {
    ASSERT_TRUE(OpenBytes(Utf8(Paragraph(300, 1)) + "\r\n", 0, "para.txt"));
    ASSERT_EQ(DISPLAY_UTF8, m_ctrl.m_nDisplayType);
    PumpMessages();
    EXPECT_FALSE(BarShown(SB_HORZ));
    ExpectWrappedRows(FromUtf8, [](const BYTE* p) { return (*p & 0xC0) != 0x80; }, "utf-8");
    // Drawn as it is wrapped, with no repaint asked for: the last screen row holds text.
    const UINT nLastOnScreen = m_ctrl.m_pMode->VisibleLines() - 2;
    ASSERT_NE(m_ctrl.m_pMode->Row(m_ctrl.m_pMode->TopLine() + nLastOnScreen).pStart, nullptr);
    EXPECT_GT(PixelsNowOtherThan(m_ctrl.m_pMode->GetColor(2)), 0);
    EXPECT_TRUE(RowHasColour(static_cast<int>(nLastOnScreen), m_ctrl.m_pMode->GetColor(1)));
}

TEST_F(ViewerWrapTest, ALineWithoutBlanksIsCutAtTheWidth) {
    ASSERT_TRUE(OpenBytes(std::string(5000, 'x'), 0, "x.txt"));
    ExpectWrappedRows(FromBytes, [](const BYTE*) { return true; }, "ascii");
    const CViewMode& m = *m_ctrl.m_pMode;
    // Full rows: one more x would pass the width.
    const UINT nRow = m.Row(m.TopLine()).nLength;
    EXPECT_GE(TextWidth(std::wstring(nRow + 1, L'x')), WrapWidth());
    EXPECT_EQ(nRow, m.Row(m.TopLine() + 1).nLength);
    EXPECT_FALSE(BarShown(SB_HORZ));
    // Off again: one row of 2,048 bytes and a bar to reach it.
    m_ctrl.SetWordWrap(FALSE);
    EXPECT_EQ(2048u, m_ctrl.m_pMode->Row(m_ctrl.m_pMode->TopLine()).nLength);
    EXPECT_TRUE(BarShown(SB_HORZ));
}

TEST_F(ViewerWrapTest, Utf16SurrogatePairsAreNeverCut) {
    std::u16string line;
    for (int i = 0; i < 400; ++i) line += i % 9 == 8 ? u" " : u"a\U0001D11E";
    ASSERT_TRUE(OpenBytes(testtext::Utf16Bytes(line + u"\r\n"), 0, "pairs.txt"));
    ASSERT_EQ(DISPLAY_UNICODE, m_ctrl.m_nDisplayType);
    const BYTE* pView = m_ctrl.m_file.View();
    ExpectWrappedRows(FromUtf16,
                      [pView](const BYTE* p) {
                          // Units stay on the file's grid, and a low surrogate never begins a row.
                          const WORD u = static_cast<WORD>(p[0] | (p[1] << 8));
                          return ((p - pView) & 1) == 0 && !(u >= 0xDC00 && u <= 0xDFFF);
                      },
                      "utf-16");
}

TEST_F(ViewerWrapTest, ShiftJisPairsAreNeverCut) {
    // Kana, kanji (95 5C's trail is a backslash), half-width katakana, ASCII, and ideographic
    // spaces as the only blanks.
    std::wstring line;
    for (int i = 0; i < 300; ++i) line += i % 11 == 10 ? L"\x3000" : i % 7 == 3 ? L"ab" : L"\x30A2\x8868\xFF71";
    const std::wstring text = line + L"\r\n";
    const int n = ::WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    ASSERT_TRUE(OpenBytes(bytes, DISPLAY_SHIFTJIS, "sjis.txt"));
    std::vector<bool> starts(bytes.size() + 1, false);
    for (size_t i = 0; i < bytes.size();) {
        starts[i] = true;
        const BYTE b = static_cast<BYTE>(bytes[i]);
        i += (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    }
    const BYTE* pView = m_ctrl.m_file.View();
    auto decode = [](const BYTE* p, UINT nBytes) {
        std::wstring s(nBytes, L'\0');
        const int nUnits = ::MultiByteToWideChar(932, 0, reinterpret_cast<const char*>(p), static_cast<int>(nBytes), &s[0],
                                                 static_cast<int>(nBytes));
        s.resize(nUnits > 0 ? static_cast<size_t>(nUnits) : 0);
        return s;
    };
    ExpectWrappedRows(decode, [&](const BYTE* p) { return starts[static_cast<size_t>(p - pView)]; }, "shift-jis");
    const CViewMode& m = *m_ctrl.m_pMode;
    for (UINT i = m.FirstLine(); i < m.LastLine(); ++i) {
        const LINEINFO& r = m.Row(i);
        EXPECT_TRUE(starts[static_cast<size_t>(r.pStart + r.nLength - pView)]) << "row " << i << " ends inside a pair";
        // A cut row that holds an ideographic space ends after one.
        const std::wstring rowText = decode(r.pStart, r.nLength);
        if (r.pNext == r.pStart + r.nLength && rowText.find(L'\x3000') != std::wstring::npos)
            EXPECT_EQ(L'\x3000', rowText.back()) << "row " << i;
    }
}

TEST_F(ViewerWrapTest, MovesAndJumpsStayOnTheRowsWrapGives) {
    const std::string text = Readme(3000);
    ASSERT_TRUE(OpenBytes(text, 0, "long.txt"));
    CViewMode& m = *m_ctrl.m_pMode;
    // Down a page and back: the same rows, however they were found.
    for (int i = 0; i < 50; ++i) m_ctrl.LineDown();
    const LONGLONG nAfterDown = TopOffset();
    m_ctrl.PageDown();
    m_ctrl.PageUp();
    EXPECT_EQ(nAfterDown, TopOffset());
    ExpectWrappedRows(FromUtf8, [](const BYTE* p) { return (*p & 0xC0) != 0x80; }, "after moves");
    // The bottom, then up: rows found backwards break where forwards did.
    m_ctrl.ScrollToBottom();
    ExpectWrappedRows(FromUtf8, [](const BYTE* p) { return (*p & 0xC0) != 0x80; }, "bottom");
    const LONGLONG nBottom = TopOffset();
    for (int i = 0; i < 30; ++i) m_ctrl.LineUp();
    for (int i = 0; i < 30; ++i) m_ctrl.LineDown();
    EXPECT_EQ(nBottom, TopOffset());
    // The thumb's middle: a row that wrapping its line from its start gives.
    m_ctrl.SendMessage(WM_VSCROLL, SB_TOP, 0);
    ASSERT_TRUE(m.ScrollToThumb(m.ScrollRange() / 2));
    const LONGLONG nThumb = TopOffset();
    m_ctrl.LineUp();
    m_ctrl.LineDown();
    EXPECT_EQ(nThumb, TopOffset());
    EXPECT_GT(nThumb, static_cast<LONGLONG>(text.size()) / 3);
}

TEST_F(ViewerWrapTest, GoToCountsLinesAndFindShowsTheMatch) {
    const std::string text = Readme(3000);
    ASSERT_TRUE(OpenBytes(text, 0, "long.txt"));
    // Line 2001 is the line that begins with its number, not the 2001st row.
    ASSERT_TRUE(m_ctrl.StartGoTo("L2001"));
    ASSERT_TRUE(WaitForSearch());
    const std::string mark = "\xC2\xA7" "2000 ";
    EXPECT_EQ(static_cast<LONGLONG>(text.find(mark)), TopOffset());
    // A word in the middle of a paragraph near the end: selected, and its row on screen.
    const size_t nAt = text.find(Utf8(L"\u00A7" L"2900 ")) + 120;
    const size_t nWordStart = text.rfind(' ', nAt) + 1;
    const size_t nWordEnd = text.find(' ', nWordStart);
    const std::string word = text.substr(nWordStart, nWordEnd - nWordStart) + " " +
                             text.substr(nWordEnd + 1, text.find(' ', nWordEnd + 1) - nWordEnd - 1);
    std::wstring wword(::MultiByteToWideChar(CP_UTF8, 0, word.data(), static_cast<int>(word.size()), nullptr, 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, word.data(), static_cast<int>(word.size()), &wword[0], static_cast<int>(wword.size()));
    ASSERT_TRUE(m_ctrl.SetSelection(static_cast<DWORD>(nWordStart - 1), 0, static_cast<DWORD>(nWordStart - 1), 0));
    FindQuery q;
    q.strText = wword;
    q.bMatchCase = true;
    q.bForward = true;
    ASSERT_TRUE(m_ctrl.StartFind(q));
    ASSERT_TRUE(WaitForSearch());
    ASSERT_TRUE(m_ctrl.m_pMode->HasSelection());
    EXPECT_EQ(static_cast<LONGLONG>(nWordStart), m_ctrl.m_pMode->SelStart() - 1);
    EXPECT_TRUE(OnScreen(static_cast<LONGLONG>(nWordStart)));
    EXPECT_FALSE(BarShown(SB_HORZ));
}

TEST_F(ViewerWrapTest, AResizeWrapsAgainAroundTheTopRow) {
    ASSERT_TRUE(OpenBytes(Readme(200), 0, "long.txt"));
    for (int i = 0; i < 37; ++i) m_ctrl.LineDown();
    const LONGLONG nTop = TopOffset();
    const UINT nLength = m_ctrl.m_pMode->Row(m_ctrl.m_pMode->TopLine()).nLength;
    ::SetWindowPos(m_ctrl.m_hWnd, nullptr, 0, 0, kWidth / 2, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    ExpectWrappedRows(FromUtf8, [](const BYTE* p) { return (*p & 0xC0) != 0x80; }, "narrower");
    // The byte that was at the top is on the top row still.
    EXPECT_LE(TopOffset(), nTop);
    EXPECT_GT(TopOffset() + m_ctrl.m_pMode->Row(m_ctrl.m_pMode->TopLine()).nLength, nTop);
    EXPECT_LT(m_ctrl.m_pMode->Row(m_ctrl.m_pMode->TopLine()).nLength, nLength);
}

// The value lives in the registry every test process reads: this runs alone.
TEST(WrapSettingAlone, OffUntilChosenAndRememberedForTheNextControl) {
    WrapValueGuard guard;
    ASSERT_TRUE(WrapSetting::Write(false));
    {
        CBFViewCtrl ctrl;
        EXPECT_FALSE(ctrl.GetWordWrap());
    }
    ASSERT_TRUE(WrapSetting::Write(true));
    CBFViewCtrl ctrl;
    EXPECT_TRUE(ctrl.GetWordWrap());
}

// The context menu's Word wrap toggles the control's wrap and stores the choice; a control
// made after reads it. In binary the entry is greyed: its command, sent anyway, changes
// nothing. Alone, as above.
TEST(WrapSettingAlone, TheContextMenusWordWrapTogglesAndIsRemembered) {
    WindowWait::PrepareDrivenThread();
    WrapValueGuard guard;
    ASSERT_TRUE(WrapSetting::Write(false));
    testpaths::TempDir dir;
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File("t.txt"), "some text\r\n"));
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File("b.bin"), std::string("\x01\x02\x00\xFF", 4) + std::string(64, '\0')));
    ViewerHost host;
    CBFViewCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateEx(0, BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host.Handle(),
                              nullptr));
    ASSERT_FALSE(ctrl.GetWordWrap());
    ASSERT_TRUE(ctrl.OpenFile(CString(dir.File("t.txt").c_str()), 0, TRUE));
    auto choose = [&] {
        PopupMenuDriver driver(ID_VIEW_WORD_WRAP);
        ::SendMessageA(ctrl.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
        return driver.Finish();
    };
    PopupMenuDriver::Seen seen = choose();
    EXPECT_EQ(seen.error, "");
    EXPECT_TRUE(ctrl.GetWordWrap());
    EXPECT_TRUE(WrapSetting::Read());
    EXPECT_TRUE(CBFViewCtrl().GetWordWrap()) << "the next control";
    seen = choose();
    ASSERT_NE(PopupMenuDriver::Find(seen.entries, ID_VIEW_WORD_WRAP), nullptr);
    EXPECT_TRUE(PopupMenuDriver::Find(seen.entries, ID_VIEW_WORD_WRAP)->bChecked);
    EXPECT_FALSE(ctrl.GetWordWrap());
    EXPECT_FALSE(WrapSetting::Read());

    ASSERT_TRUE(ctrl.OpenFile(CString(dir.File("b.bin").c_str()), 0, TRUE));
    ASSERT_EQ(ctrl.m_nDisplayType, DISPLAY_BINARY);
    ::SendMessageA(ctrl.m_hWnd, WM_COMMAND, ID_VIEW_WORD_WRAP, 0);
    EXPECT_FALSE(ctrl.GetWordWrap());
    EXPECT_FALSE(WrapSetting::Read());
}
