// Find and go to in the viewer control: what the user sees after F3, Shift+F3, Escape and the
// go-to places, on real windows, with the search running on its worker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CClientDC.h"
#include "framework/ScopedSelection.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/SparseFile.h"
#include "tests/support/UnixSide.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/support/ViewModeProbe.h"
#include "tests/support/ViewerFixture.h"
#include "viewer/modes/CFileFindSource.h"
#include "viewer/modes/CViewMode.h"

namespace {

constexpr LONGLONG kEightGiB = 8LL << 30;

FindQuery Query(const std::wstring& text, bool bMatchCase = false, bool bForward = true, bool bHex = false) {
    FindQuery q;
    q.strText = text;
    q.bMatchCase = bMatchCase;
    q.bForward = bForward;
    q.bHex = bHex;
    return q;
}

class ViewerFindTest : public ViewerTest {
protected:
    // Runs the control's messages until its search ended; false after the time limit.
    bool WaitForSearch(DWORD dwLimitMs = 60000) {
        const DWORD dwStart = ::GetTickCount();
        while (m_ctrl.IsSearching()) {
            if (::GetTickCount() - dwStart > dwLimitMs) return false;
            PumpMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        PumpMessages();
        return true;
    }
    // One find to its end: the outcome the owner was told.
    SearchOutcome Find(const FindQuery& q) {
        m_host.m_searches.clear();
        EXPECT_TRUE(m_ctrl.StartFind(q));
        EXPECT_TRUE(WaitForSearch());
        EXPECT_EQ(m_host.m_searches.size(), 1u);
        return m_host.m_searches.empty() ? SearchOutcome::Cancelled : m_host.m_searches.back().outcome;
    }
    void Key(UINT nKey, std::vector<BYTE> held = {}) {
        HeldKeys keys(held);
        m_ctrl.SendMessage(WM_KEYDOWN, nKey, 1);
    }
    // The selection as file offsets, end excluded; {-1, -1} for none.
    std::pair<LONGLONG, LONGLONG> Selected() const {
        const CViewMode& m = *m_ctrl.m_pMode;
        if (!m.HasSelection()) return {-1, -1};
        return {m.SelStart() - 1, m.SelEnd() - 1};
    }
    LONGLONG TopOffset() const {
        const CViewMode& m = *m_ctrl.m_pMode;
        return m.DataToPos(m.Row(m.TopLine()).pStart) - 1;
    }
    // Whether a row wholly on screen holds the byte at nOffset.
    bool OnScreen(LONGLONG nOffset) const {
        const CViewMode& m = *m_ctrl.m_pMode;
        RECT rc = {};
        ::GetClientRect(m_ctrl.m_hWnd, &rc);
        const UINT nRows = static_cast<UINT>(rc.bottom) / static_cast<UINT>(m_ctrl.LineHeight());
        for (UINT i = m.TopLine(); i < m.TopLine() + nRows && i <= m.LastLine(); ++i) {
            const LONGLONG nPos = m.DataToPos(m.Row(i).pStart);
            if (nPos > 0 && nOffset >= nPos - 1 && nOffset < nPos - 1 + m.Row(i).nLength) return true;
        }
        return false;
    }
    // The 8 GiB file of zeros whose last bytes are the tail.
    void OpenSparse(const std::string& tail) {
        const std::string path = Path("big.bin");
        ASSERT_TRUE(testpaths::WriteSparseFile(path, kEightGiB, {{kEightGiB - static_cast<LONGLONG>(tail.size()), tail}}));
        ASSERT_TRUE(m_ctrl.OpenFile(CString(path.c_str()), 0, TRUE));
        ASSERT_EQ(m_ctrl.m_nDisplayType, DISPLAY_BINARY);
    }
};

}  // namespace

TEST_F(ViewerFindTest, EachModeFindsItsOwnEncodingWithAndWithoutCase) {
    const std::string ascii = "Hello World\r\nUn caf\xE9 CR\xC8ME\r\n";
    const std::string utf16 = testtext::Utf16Bytes(u"Ligne un\r\n\u0395\u03BB\u03BB\u03AC\u03B4\u03B1 \u041F\u0440\u0438\u0432\u0435\u0442\r\n");
    const std::string utf8 = "\xEF\xBB\xBF" "D\xC3\xA9j\xC3\xA0 vu, \xC3\x89T\xC3\x89 fini\r\n";
    // ヂ (83 61) and ア (83 41), whose trails are the letters a and A; 表 (95 5C), whose trail
    // is a backslash; then the letters themselves. And a DOS box with a name in it.
    const std::string shiftJis = "\x83\x61\x83\x41 aB \x95\x5C\x8E\xA6\r\n";
    const std::string dos = "\xC9\xCD\xBB Demo \x01\r\n";
    std::string binary(300, '\0');
    binary.replace(40, 4, "\x89PNG");
    binary.replace(201, 4, "\xDE\xAD\xBE\xEF");
    struct Case {
        const char* name;
        const std::string* file;
        short nType;
        std::wstring text;
        bool bMatchCase, bHex;
        LONGLONG nOffset;  // -1: not found
        LONGLONG nLength;
    } cases[] = {
        {"ascii_fold", &ascii, DISPLAY_ASCII, L"WORLD", false, false, 6, 5},
        {"ascii_case", &ascii, DISPLAY_ASCII, L"WORLD", true, false, -1, 0},
        {"ascii_accents_fold", &ascii, DISPLAY_ASCII, L"CAF\u00C9 cr\u00E8me", false, false, 16, 10},
        {"ascii_accents_case", &ascii, DISPLAY_ASCII, L"caf\u00C9", true, false, -1, 0},
        {"ascii_not_in_code_page", &ascii, DISPLAY_ASCII, L"\u041F", false, false, -1, 0},
        {"utf16_fold", &utf16, DISPLAY_UNICODE, L"\u043F\u0420\u0418\u0412\u0415\u0422", false, false, 36, 12},
        {"utf16_case", &utf16, DISPLAY_UNICODE, L"\u043F\u0440\u0438\u0432\u0435\u0442", true, false, -1, 0},
        {"utf16_greek_fold", &utf16, DISPLAY_UNICODE, L"\u03B5\u039B\u039B", false, false, 22, 6},
        {"utf8_fold", &utf8, DISPLAY_UTF8, L"\u00E9t\u00E9", false, false, 14, 5},
        {"utf8_case", &utf8, DISPLAY_UTF8, L"\u00E9t\u00E9", true, false, -1, 0},
        {"utf8_exact", &utf8, DISPLAY_UTF8, L"d\u00E9j\u00E0", false, false, 3, 6},
        {"shift_jis_kanji", &shiftJis, DISPLAY_SHIFTJIS, L"\u8868\u793A", true, false, 8, 4},
        {"shift_jis_kana_fold_keeps_the_trail", &shiftJis, DISPLAY_SHIFTJIS, L"\u30A2", false, false, 2, 2},
        {"shift_jis_trail_letters_passed_over", &shiftJis, DISPLAY_SHIFTJIS, L"A", false, false, 5, 1},
        {"shift_jis_trail_letter_only", &shiftJis, DISPLAY_SHIFTJIS, L"A", true, false, -1, 0},
        {"shift_jis_trail_backslash", &shiftJis, DISPLAY_SHIFTJIS, L"\\", true, false, -1, 0},
        {"shift_jis_not_in_code_page", &shiftJis, DISPLAY_SHIFTJIS, L"\u00E9", false, false, -1, 0},
        {"dos_box", &dos, DISPLAY_OEM437, L"\u2554\u2550\u2557", true, false, 0, 3},
        {"dos_ascii_fold", &dos, DISPLAY_OEM437, L"dEMO", false, false, 4, 4},
        {"binary_hex", &binary, DISPLAY_BINARY, L"de ad BE EF", false, true, 201, 4},
        {"binary_text_fold", &binary, DISPLAY_BINARY, L"png", false, false, 41, 3},
        {"binary_text_case", &binary, DISPLAY_BINARY, L"png", true, false, -1, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.name) + ".dat";
        ASSERT_TRUE(OpenBytes(*c.file, c.nType, name.c_str())) << c.name;
        ASSERT_EQ(m_ctrl.m_nDisplayType, c.nType) << c.name;
        const SearchOutcome outcome = Find(Query(c.text, c.bMatchCase, true, c.bHex));
        if (c.nOffset < 0) {
            EXPECT_EQ(outcome, SearchOutcome::NotFound) << c.name;
            EXPECT_EQ(Selected(), std::make_pair(-1LL, -1LL)) << c.name;
            continue;
        }
        ASSERT_EQ(outcome, SearchOutcome::Found) << c.name;
        EXPECT_EQ(m_host.m_searches.back().nOffset, c.nOffset) << c.name;
        EXPECT_EQ(Selected(), std::make_pair(c.nOffset, c.nOffset + c.nLength)) << c.name;
    }
}

TEST_F(ViewerFindTest, F3AndShiftF3WalkTheMatchesAndStopAtTheEnds) {
    ASSERT_TRUE(OpenBytes("ab ab\r\nab ab\r\n", DISPLAY_ASCII));
    m_ctrl.m_lastFind = Query(L"AB");
    const LONGLONG forward[] = {0, 3, 7, 10};
    for (LONGLONG n : forward) {
        m_host.m_searches.clear();
        Key(VK_F3);
        ASSERT_TRUE(WaitForSearch());
        EXPECT_EQ(Selected(), std::make_pair(n, n + 2)) << "forward to " << n;
    }
    m_host.m_searches.clear();
    Key(VK_F3);
    ASSERT_TRUE(WaitForSearch());
    ASSERT_EQ(m_host.m_searches.size(), 1u);
    EXPECT_EQ(m_host.m_searches.back().outcome, SearchOutcome::NotFound);
    EXPECT_EQ(Selected(), std::make_pair(10LL, 12LL)) << "a miss leaves the selection";
    for (LONGLONG n : {7LL, 3LL, 0LL}) {
        Key(VK_F3, {VK_SHIFT});
        ASSERT_TRUE(WaitForSearch());
        EXPECT_EQ(Selected(), std::make_pair(n, n + 2)) << "back to " << n;
    }
    EXPECT_TRUE(m_ctrl.m_lastFind.bForward) << "Shift+F3 does not turn the remembered direction";
}

// Matches that begin inside a Shift-JIS pair (the letter a as the trail of ヂ, A as that of
// ア) are no matches: F3 and Shift+F3 pass over them, the owner told once per find.
TEST_F(ViewerFindTest, F3AndShiftF3PassOverMatchesInsideAPair) {
    ASSERT_TRUE(OpenBytes("a\x83\x41" "a\x83\x61" "A\r\n", DISPLAY_SHIFTJIS));
    m_ctrl.m_lastFind = Query(L"a");
    for (LONGLONG n : {0LL, 3LL, 6LL}) {
        m_host.m_searches.clear();
        Key(VK_F3);
        ASSERT_TRUE(WaitForSearch());
        ASSERT_EQ(m_host.m_searches.size(), 1u) << n;
        EXPECT_EQ(m_host.m_searches.back().nOffset, n);
        EXPECT_EQ(Selected(), std::make_pair(n, n + 1)) << "forward to " << n;
    }
    m_host.m_searches.clear();
    Key(VK_F3);
    ASSERT_TRUE(WaitForSearch());
    ASSERT_EQ(m_host.m_searches.size(), 1u);
    EXPECT_EQ(m_host.m_searches.back().outcome, SearchOutcome::NotFound);
    for (LONGLONG n : {3LL, 0LL}) {
        m_host.m_searches.clear();
        Key(VK_F3, {VK_SHIFT});
        ASSERT_TRUE(WaitForSearch());
        ASSERT_EQ(m_host.m_searches.size(), 1u) << n;
        EXPECT_EQ(Selected(), std::make_pair(n, n + 1)) << "back to " << n;
    }
}

TEST_F(ViewerFindTest, NotFoundSaysSoAndLeavesSelectionAndView) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(OpenBytes(text, DISPLAY_ASCII));
    for (int i = 0; i < 20; ++i) m_ctrl.LineDown();
    m_ctrl.SetSelection(100, 0, 104, 0);
    const LONGLONG nTop = TopOffset();
    m_host.m_bTellsUser = false;
    MessageBoxWatcher boxes;
    EXPECT_EQ(Find(Query(L"zebra")), SearchOutcome::NotFound);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot find \"zebra\".");
    EXPECT_EQ(Selected(), std::make_pair(100LL, 104LL));
    EXPECT_EQ(TopOffset(), nTop);
}

// A row far wider than the window (rows are cut at 2048 bytes): the bar's range reaches its last
// column, and a match near its end is scrolled to and drawn.
TEST_F(ViewerFindTest, AMatchNearTheEndOfAVeryLongRowIsScrolledToAndDrawn) {
    std::string text = "short\r\n";
    const LONGLONG nLineStart = static_cast<LONGLONG>(text.size());
    text += std::string(1900, '.') + "needle" + std::string(94, '.') + "\r\n";
    text += "tail\r\n";
    ASSERT_TRUE(OpenBytes(text, DISPLAY_ASCII));
    const COLORREF kSelBack = 0x0000FF;
    m_ctrl.SetColors(0x000000, 0xC0C0C0, 0xFFFFFF, kSelBack, TRUE);
    ASSERT_TRUE(BarShown(SB_HORZ));
    CClientDC dc(&m_ctrl);
    ScopedSelection font(dc, m_ctrl.m_font.GetSafeHandle());
    const int cx = dc.GetTextExtent("W", 1).cx;
    RECT rc = {};
    ::GetClientRect(m_ctrl.m_hWnd, &rc);
    const int nColumns = (rc.right - m_ctrl.m_pMode->LeftMargin()) / cx;
    EXPECT_GE(Scroll(SB_HORZ).nMax + nColumns, 2000);

    ASSERT_EQ(Find(Query(L"needle")), SearchOutcome::Found);
    EXPECT_EQ(Selected(), std::make_pair(nLineStart + 1900, nLineStart + 1906));
    const SCROLLINFO si = Scroll(SB_HORZ);
    EXPECT_LE(si.nPos, 1900);
    EXPECT_GE(si.nPos + nColumns, 1906);
    // The selected bytes are on screen: their background shows.
    EXPECT_LT(ScreenPixelsOtherThan(kSelBack), rc.right * rc.bottom);
}

TEST_F(ViewerFindTest, AMatchFarOffIsBroughtOnScreenAndSideways) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "row " + std::to_string(i) + "\r\n";
    const LONGLONG nLineStart = static_cast<LONGLONG>(text.size());
    text += std::string(150, '.') + "needle" + std::string(40, '.') + "\r\n";
    for (int i = 0; i < 100; ++i) text += "tail\r\n";
    ASSERT_TRUE(OpenBytes(text, DISPLAY_ASCII));
    ASSERT_EQ(Find(Query(L"needle")), SearchOutcome::Found);
    const LONGLONG nMatch = nLineStart + 150;
    EXPECT_EQ(Selected(), std::make_pair(nMatch, nMatch + 6));
    EXPECT_TRUE(OnScreen(nMatch));
    EXPECT_GT(TopOffset(), 0) << "a few rows lead up to the match, not the file's start";
    EXPECT_LT(TopOffset(), nLineStart) << "the match is not put at the very top";
    // The 400-pixel control shows some 50 columns: the bar moved to the match's columns.
    const SCROLLINFO si = Scroll(SB_HORZ);
    EXPECT_LE(si.nPos, 150);
    EXPECT_GE(si.nPos + 40, 156);
    // A match already on screen moves nothing.
    const LONGLONG nTop = TopOffset();
    m_ctrl.SetSelection(static_cast<DWORD>(nLineStart), 0, static_cast<DWORD>(nLineStart), 0);
    ViewModeProbe::SelStart(*m_ctrl.m_pMode) = ViewModeProbe::SelEnd(*m_ctrl.m_pMode) = 0;
    ASSERT_EQ(Find(Query(L"tail")), SearchOutcome::Found);
    EXPECT_EQ(TopOffset(), nTop);
}

TEST_F(ViewerFindTest, AMatchAcrossTheSearchsSlicesAndViewsIsFound) {
    // The display's views and the find's slices and views: the needle lies across each edge.
    const LONGLONG edges[] = {128 * 1024, 256 * 1024, CFileFindSource::kSliceBytes, CFileFindSource::kWindowBytes};
    std::string bytes(CFileFindSource::kWindowBytes + 512 * 1024, 'x');
    for (LONGLONG e : edges) bytes.replace(static_cast<size_t>(e - 3), 6, "NEEDLE");
    ASSERT_TRUE(OpenBytes(bytes, DISPLAY_ASCII));
    for (LONGLONG e : edges) {
        ASSERT_EQ(Find(Query(L"needle")), SearchOutcome::Found) << e;
        EXPECT_EQ(Selected().first, e - 3);
        EXPECT_TRUE(OnScreen(e - 3)) << e;
    }
    for (auto it = std::rbegin(edges) + 1; it != std::rend(edges); ++it) {
        ASSERT_EQ(Find(Query(L"needle", false, false)), SearchOutcome::Found) << *it;
        EXPECT_EQ(Selected().first, *it - 3);
    }
}

TEST_F(ViewerFindTest, TheLastBytesOfAnEightGiBFileAreFound) {
    OpenSparse("The end.");
    // From a place near the end, so that the find reads 64 KiB; the whole walk is the bench's.
    ASSERT_TRUE(m_ctrl.StartGoTo("0x1FFFF0000"));
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(TopOffset(), kEightGiB - 0x10000);
    ASSERT_EQ(Find(Query(L"THE END")), SearchOutcome::Found);
    EXPECT_EQ(m_host.m_searches.back().nOffset, kEightGiB - 8);
    EXPECT_EQ(Selected(), std::make_pair(kEightGiB - 8, kEightGiB - 1));
    EXPECT_TRUE(OnScreen(kEightGiB - 8));
    EXPECT_EQ(Scroll(SB_VERT).nPos, Scroll(SB_VERT).nMax) << "the box follows the view to the end";
}

TEST_F(ViewerFindTest, EscapeStopsASearchHalfWayAndTheControlGoesOn) {
    OpenSparse("tail");
    const LONGLONG nTop = TopOffset();
    ASSERT_TRUE(m_ctrl.StartFind(Query(L"absent")));
    EXPECT_FALSE(m_ctrl.StartFind(Query(L"other"))) << "one search at a time";
    // Half way: the worker reads on while the control paints and answers.
    for (int i = 0; i < 20; ++i) {
        PumpMessages();
        ::Sleep(10);
    }
    ASSERT_TRUE(m_ctrl.IsSearching()) << "8 GiB take longer than 0.2 s";
    MSG msg = {m_ctrl.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    EXPECT_TRUE(m_ctrl.SendMessage(WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTMESSAGE)
        << "a dialog must hand Escape to the control, not close";
    m_host.m_searches.clear();
    Key(VK_ESCAPE);
    EXPECT_FALSE(m_ctrl.IsSearching());
    ASSERT_EQ(m_host.m_searches.size(), 1u);
    EXPECT_EQ(m_host.m_searches[0].outcome, SearchOutcome::Cancelled);
    PumpMessages();
    EXPECT_EQ(m_host.m_searches.size(), 1u) << "the stopped worker's late message is dropped";
    EXPECT_EQ(Selected(), std::make_pair(-1LL, -1LL));
    EXPECT_EQ(TopOffset(), nTop);
    m_ctrl.LineDown();
    EXPECT_GT(TopOffset(), nTop) << "the control moves again";
    EXPECT_FALSE(m_ctrl.SendMessage(WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTMESSAGE);
}

TEST_F(ViewerFindTest, ClosingOrOpeningAnotherFileStopsTheSearch) {
    OpenSparse("tail");
    ASSERT_TRUE(m_ctrl.StartFind(Query(L"absent")));
    m_host.m_searches.clear();
    ASSERT_TRUE(OpenBytes("small file\r\n", DISPLAY_ASCII, "small.txt"));
    EXPECT_FALSE(m_ctrl.IsSearching());
    ASSERT_EQ(m_host.m_searches.size(), 1u);
    EXPECT_EQ(m_host.m_searches[0].outcome, SearchOutcome::Cancelled);
    EXPECT_EQ(TopRowText(), "small file");

    OpenSparse("tail");
    ASSERT_TRUE(m_ctrl.StartFind(Query(L"absent")));
    const DWORD dwStart = ::GetTickCount();
    m_ctrl.DestroyWindow();
    EXPECT_LT(::GetTickCount() - dwStart, 5000u) << "the worker stops within a slice";
    EXPECT_FALSE(m_ctrl.IsSearching());
    PumpMessages();
}

TEST_F(ViewerFindTest, GoToOffsetShareAndLine) {
    std::string text;
    std::vector<LONGLONG> starts;
    for (int i = 1; i <= 1000; ++i) {
        starts.push_back(static_cast<LONGLONG>(text.size()));
        text += "line " + std::to_string(i) + "\r\n";
    }
    const LONGLONG nSize = static_cast<LONGLONG>(text.size());
    ASSERT_TRUE(OpenBytes(text, DISPLAY_ASCII));
    auto lineOf = [&](LONGLONG nOffset) {
        LONGLONG n = 0;
        while (n + 1 < static_cast<LONGLONG>(starts.size()) && starts[n + 1] <= nOffset) ++n;
        return starts[n];
    };
    struct {
        const char* place;
        LONGLONG nTop;  // the top row's first byte after the jump
    } good[] = {
        {"L120", starts[119]},
        {" l 1000 ", starts[999]},
        {"L1", 0},
        {"4096", lineOf(4096)},
        {"0x1000", lineOf(0x1000)},
        {"50%", lineOf(nSize / 2)},
        {"0", 0},
    };
    for (const auto& c : good) {
        m_ctrl.ScrollToBottom();
        m_host.m_searches.clear();
        ASSERT_TRUE(m_ctrl.StartGoTo(c.place)) << c.place;
        ASSERT_TRUE(WaitForSearch()) << c.place;
        ASSERT_EQ(m_host.m_searches.size(), 1u) << c.place;
        EXPECT_EQ(m_host.m_searches[0].outcome, SearchOutcome::Found) << c.place;
        EXPECT_EQ(TopOffset(), c.nTop) << c.place;
    }
    for (const char* bad : {"", "abc", "101%", "L0", "0x", "9999999"}) {
        EXPECT_FALSE(m_ctrl.StartGoTo(bad)) << bad;
    }
    m_host.m_bTellsUser = false;
    MessageBoxWatcher boxes;
    ASSERT_TRUE(m_ctrl.StartGoTo("L1001"));
    ASSERT_TRUE(WaitForSearch());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The file has no line 1001.");
}

TEST_F(ViewerFindTest, GoToALineCountsUnitsInUtf16AndNoLinesInBinary) {
    ASSERT_TRUE(OpenBytes(testtext::Utf16Bytes(u"one\r\ntwo\nthree\rfour\r\n"), DISPLAY_UNICODE));
    ASSERT_TRUE(m_ctrl.StartGoTo("L4"));
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(TopOffset(), 2 + 2 * 15);
    ASSERT_TRUE(OpenBytes(std::string("\0\1\2\3", 4), DISPLAY_BINARY, "b.bin"));
    EXPECT_FALSE(m_ctrl.StartGoTo("L1"));
    EXPECT_TRUE(m_ctrl.StartGoTo("3"));
}

// The cut takes the control's own view too: the background shows as the search ends, without
// waiting for a key that would read the lost rows.
TEST_F(ViewerFindTest, AFileCutUnderTheViewDuringTheSearchShowsTheBackgroundAtOnce) {
    if (!unixside::UnderWine()) GTEST_SKIP() << "the cut is made from the Unix side";
    OpenSparse("tail");
    ASSERT_TRUE(m_ctrl.StartGoTo("25%"));
    m_ctrl.UpdateWindow();
    ASSERT_GT(ScreenPixelsOtherThan(RGB(255, 255, 255)), 0);
    m_host.m_searches.clear();
    ASSERT_TRUE(m_ctrl.StartFind(Query(L"absent")));
    ASSERT_TRUE(unixside::CutFile(Path("big.bin"), 1 << 20));
    ASSERT_TRUE(WaitForSearch());
    ASSERT_EQ(m_host.m_searches.size(), 1u);
    EXPECT_EQ(m_host.m_searches[0].outcome, SearchOutcome::ReadFailed);
    EXPECT_EQ(m_ctrl.m_pMode, nullptr);
    EXPECT_EQ(ScreenPixelsOtherThan(RGB(255, 255, 255)), 0);
}

TEST_F(ViewerFindTest, AFileCutDuringTheSearchEndsItWithABox) {
    if (!unixside::UnderWine()) GTEST_SKIP() << "the cut is made from the Unix side";
    OpenSparse("tail");
    m_host.m_bTellsUser = false;
    MessageBoxWatcher boxes;
    m_host.m_searches.clear();
    ASSERT_TRUE(m_ctrl.StartFind(Query(L"absent")));
    // Past the control's own view, which stays whole; the worker's reads beyond are lost.
    ASSERT_TRUE(unixside::CutFile(Path("big.bin"), 1 << 20));
    ASSERT_TRUE(WaitForSearch());
    ASSERT_EQ(m_host.m_searches.size(), 1u);
    EXPECT_EQ(m_host.m_searches[0].outcome, SearchOutcome::ReadFailed);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The file could not be read to its end: the search stopped.");
    EXPECT_EQ(Selected(), std::make_pair(-1LL, -1LL));
    // The file opens again as what it now is, and is searched to its new end.
    ASSERT_TRUE(m_ctrl.OpenFile(CString(Path("big.bin").c_str()), 0, TRUE));
    EXPECT_EQ(m_ctrl.m_file.FileSize(), 1 << 20);
    m_host.m_bTellsUser = true;
    EXPECT_EQ(Find(Query(L"absent")), SearchOutcome::NotFound);
}
