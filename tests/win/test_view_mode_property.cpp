// Scrolling through files several times larger than the mapped view must show every line of
// the file once, in order, whichever way it goes and however often the view slides.
//
// The expected lines come from a plain splitter over the whole file buffer, written here
// independently of the modes' searches.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fileaccess/CFileWindow.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ViewModeProbe.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/ScrollMapping.h"
#include "viewer/modes/ViewSettings.h"

namespace {

enum class Kind { Ascii, Unicode, Binary };
enum class Term { CR, LF, CRLF, Mixed };

struct Case {
    const char* name;
    Kind kind;
    Term term;
    unsigned seed;
    int nLongPercent;  // share of lines longer than the 2048-byte limit
    int nMaxShort;     // longest ordinary line, in characters
    UINT nVisible;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " (seed " << c.seed << ")"; }

constexpr LONGLONG kLimit = 2048;      // bytes of text per line piece
constexpr LONGLONG kBinaryWidth = 80;  // bytes per binary line

struct Line {
    LONGLONG nOffset;
    LONGLONG nLength;
    bool operator==(const Line& o) const { return nOffset == o.nOffset && nLength == o.nLength; }
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "[" << l.nOffset << "+" << l.nLength << "]";
}

// The file viewed as a sequence of units (1 or 2 bytes) from its first shown byte.
struct Text {
    const std::string& bytes;
    LONGLONG nUnit;
    LONGLONG nDataStart;

    LONGLONG Size() const { return static_cast<LONGLONG>(bytes.size()); }
    unsigned UnitAt(LONGLONG o) const {
        const auto b = [&](LONGLONG i) { return static_cast<unsigned char>(bytes[static_cast<size_t>(i)]); };
        return nUnit == 1 ? b(o) : b(o) | (b(o + 1) << 8);
    }
    bool IsCR(LONGLONG o) const { return UnitAt(o) == 0x0D; }
    bool IsLF(LONGLONG o) const { return UnitAt(o) == 0x0A; }
    bool IsTerm(LONGLONG o) const { return IsCR(o) || IsLF(o); }
};

// Lines going forwards: each physical line cut into pieces of kLimit bytes from its start.
std::vector<Line> ForwardLines(const Text& t) {
    std::vector<Line> lines;
    const LONGLONG u = t.nUnit, n = t.Size();
    LONGLONG pos = t.nDataStart;
    while (pos + u <= n) {
        LONGLONG p = pos;
        while (p + u <= n && p - pos < kLimit && !t.IsTerm(p)) p += u;
        lines.push_back({pos, p - pos});
        if (p + u > n) break;  // the last line runs to the end of the file
        if (t.IsCR(p))
            pos = (p + 2 * u <= n && t.IsLF(p + u)) ? p + 2 * u : p + u;
        else if (t.IsLF(p))
            pos = p + u;
        else
            pos = p;  // cut at the limit
    }
    return lines;
}

// Lines going backwards from the end of the file: long lines are cut from their end.
std::vector<Line> BackwardLines(const Text& t) {
    std::vector<Line> lines;
    const LONGLONG u = t.nUnit, d = t.nDataStart;
    LONGLONG h = t.Size();
    while (h > d) {
        LONGLONG q = h;
        if (q - u >= d && t.IsLF(q - u)) {
            q -= u;
            if (q - u >= d && t.IsCR(q - u)) q -= u;
        } else if (q - u >= d && t.IsCR(q - u)) {
            q -= u;
        }
        LONGLONG s = q;
        while (s - u >= d && !t.IsTerm(s - u) && q - s < kLimit) s -= u;
        lines.push_back({s, q - s});
        h = s;
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

std::vector<Line> BinaryLines(LONGLONG n) {
    std::vector<Line> lines;
    for (LONGLONG o = 0; o < n; o += kBinaryWidth) lines.push_back({o, std::min(kBinaryWidth, n - o)});
    return lines;
}

std::string MakeFile(const Case& c, LONGLONG nTarget) {
    std::mt19937 rng(c.seed);
    auto pick = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    std::string out;
    if (c.kind == Kind::Binary) {
        out.resize(static_cast<size_t>(nTarget));
        for (auto& ch : out) ch = static_cast<char>(rng());
        return out;
    }
    static const char kAscii[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\t.,;:-";
    // U+0A0A, U+0D0A and U+200D have a byte 0A or 0D without being line ends.
    static const unsigned kWide[] = {0x41, 0x62, 0x20, 0x09, 0xE9, 0x20AC, 0x4E2D, 0x0431, 0x3042,
                                     0x0A0A, 0x0D0A, 0x200D};
    const bool bWide = c.kind == Kind::Unicode;
    auto put = [&](unsigned unit) {
        out += static_cast<char>(unit & 0xFF);
        if (bWide) out += static_cast<char>(unit >> 8);
    };
    if (bWide) out += "\xFF\xFE";
    while (static_cast<LONGLONG>(out.size()) < nTarget) {
        const bool bLong = static_cast<int>(pick(100)) < c.nLongPercent;
        const unsigned nChars = bLong ? 2049 + pick(5000) : pick(static_cast<unsigned>(c.nMaxShort) + 1);
        for (unsigned i = 0; i < nChars; ++i)
            put(bWide ? kWide[pick(sizeof kWide / sizeof kWide[0])] : static_cast<unsigned char>(kAscii[pick(sizeof kAscii - 1)]));
        Term term = c.term == Term::Mixed ? static_cast<Term>(pick(3)) : c.term;
        const bool bLastLine = static_cast<LONGLONG>(out.size()) >= nTarget;
        if (bLastLine && pick(2)) break;  // about half the files end without a terminator
        if (term == Term::CR || term == Term::CRLF) put(0x0D);
        if (term == Term::LF || term == Term::CRLF) put(0x0A);
    }
    return out;
}

class ViewModeProperty : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        std::mt19937 rng(c.seed ^ 0x5EED);
        // Several views long, and not a whole number of allocation units.
        m_bytes = MakeFile(c, 5 * 262144 + static_cast<LONGLONG>(rng() % 100000));
        m_text.nUnit = c.kind == Kind::Unicode ? 2 : 1;
        m_text.nDataStart = c.kind == Kind::Unicode ? 2 : 0;
        m_path = m_dir.File("file.bin");
        ASSERT_TRUE(testpaths::WriteFileBytes(m_path, m_bytes));
        ASSERT_TRUE(m_file.Open(m_path.c_str()));
        ASSERT_GT(m_file.FileSize(), 4 * static_cast<LONGLONG>(m_file.WindowSize()));

        m_settings.SetMetrics(16, 0);
        switch (c.kind) {
        case Kind::Ascii: m_mode.reset(new CAsciiMode(nullptr, &m_file, 0, &m_settings)); break;
        case Kind::Unicode: m_mode.reset(new CUnicodeMode(nullptr, &m_file, 2, &m_settings)); break;
        case Kind::Binary: {
            auto* p = new CBinaryMode(nullptr, &m_file, 0, &m_settings);
            p->SetBytesPerLine(80);
            m_mode.reset(p);
            break;
        }
        }
        m_mode->SetVisibleLines(c.nVisible);
        ViewModeProbe::ScrollRange(*m_mode) = ScrollMapping::RangeForSize(m_file.FileSize());

        m_forward = c.kind == Kind::Binary ? BinaryLines(m_text.Size()) : ForwardLines(m_text);
        m_backward = c.kind == Kind::Binary ? m_forward : BackwardLines(m_text);
    }

    // The row as a place in the file, after checking that its bytes are the file's bytes.
    Line RowLine(UINT i) const {
        const LINEINFO& r = m_mode->Row(i);
        const Line l{m_mode->DataToPos(r.pStart) - 1, r.nLength};
        EXPECT_GE(l.nOffset, 0) << "row " << i;
        if (l.nOffset >= 0 && l.nOffset + l.nLength <= static_cast<LONGLONG>(m_bytes.size())) {
            EXPECT_EQ(0, memcmp(r.pStart, m_bytes.data() + l.nOffset, r.nLength)) << "row " << i;
        }
        return l;
    }

    // Every row lies in the current view, and the indices describe a well-formed table.
    ::testing::AssertionResult TableIsSound() const {
        const CViewMode& m = *m_mode;
        if (m.FirstLine() >= MAX_LINES || m.LastLine() >= MAX_LINES || m.TopLine() >= MAX_LINES)
            return ::testing::AssertionFailure() << "index outside the table: first " << m.FirstLine()
                                                 << " top " << m.TopLine() << " last " << m.LastLine();
        const UINT_PTR v = reinterpret_cast<UINT_PTR>(m_file.View());
        const UINT_PTR e = v + m_file.ViewLength();
        for (UINT i = 0; i < MAX_LINES; ++i) {
            const LINEINFO& r = m.Row(i);
            if (!r.pStart) continue;
            const UINT_PTR s = reinterpret_cast<UINT_PTR>(r.pStart);
            if (!m_file.View() || s < v || s > e || s + r.nLength > e)
                return ::testing::AssertionFailure() << "row " << i << " lies outside the view";
        }
        if (m.Row(m.FirstLine()).pStart) {
            if (m.TopLine() < m.FirstLine() || m.TopLine() > m.LastLine())
                return ::testing::AssertionFailure() << "top " << m.TopLine() << " outside rows "
                                                     << m.FirstLine() << ".." << m.LastLine();
            for (UINT i = m.FirstLine(); i <= m.LastLine(); ++i)
                if (!m.Row(i).pStart)
                    return ::testing::AssertionFailure() << "row " << i << " inside the table is empty";
        }
        return ::testing::AssertionSuccess();
    }

    bool IsLineEnd(LONGLONG o) const { return m_text.IsTerm(o); }

    // Whether a jump to the byte at offset o rightly starts its row at offset x. Binary rows
    // begin on the grid of the line length (or at the view's first byte, cut short at the grid).
    // Text rows begin on a unit; either the row holds o in its text or its line end, with no
    // line end before o and at most one piece of text, or o is the one line end just before
    // the row (a jump onto a line end shows the line after it).
    ::testing::AssertionResult JumpRowStartsAt(LONGLONG x, LONGLONG o) const {
        auto fail = [&]() { return ::testing::AssertionFailure() << "row at " << x << " for the byte at " << o; };
        const LONGLONG nViewData = m_file.ViewStart() + (m_file.ViewStart() == 0 ? m_mode->SignatureSize() : 0);
        if (GetParam().kind == Kind::Binary) {
            const LONGLONG nGridEnd = x - x % kBinaryWidth + kBinaryWidth;
            if ((x % kBinaryWidth != 0 && x != nViewData) || o < x || o >= nGridEnd) return fail() << " (grid)";
            return ::testing::AssertionSuccess();
        }
        const LONGLONG u = m_text.nUnit, d = m_text.nDataStart;
        if ((x - d) % u != 0) return fail() << " (not on a unit)";
        const LONGLONG oo = o < d ? d : o - (o - d) % u;
        if (oo < x) {
            const bool bOneEnd = (x - oo == u && IsLineEnd(oo)) ||
                                 (x - oo == 2 * u && m_text.IsCR(oo) && m_text.IsLF(oo + u));
            return bOneEnd ? ::testing::AssertionSuccess() : fail() << " (not one line end before the row)";
        }
        // The LF of a CR LF that ends the view: its row is the line that it ends.
        const LONGLONG nTextEnd = oo - u >= x && m_text.IsLF(oo) && m_text.IsCR(oo - u) ? oo - u : oo;
        for (LONGLONG k = x; k < nTextEnd; k += u)
            if (IsLineEnd(k)) return fail() << " (a line end at " << k << " lies between)";
        if (nTextEnd - x > kLimit || (nTextEnd - x == kLimit && !IsLineEnd(nTextEnd)))
            return fail() << " (more than one piece of text)";
        return ::testing::AssertionSuccess();
    }

    // The table after a jump to position nPos: not empty, and in the lower half of the range
    // (or after ScrollToPosition) the top row holds the place; in the upper half the last row
    // ends where the row holding it begins, and at the end of the file it is the last line.
    void ExpectJumpShows(LONGLONG nPos, bool bUpperHalf) const {
        const CViewMode& m = *m_mode;
        ASSERT_TRUE(m.Row(m.FirstLine()).pStart) << "empty table";
        ASSERT_LE(m.FirstLine(), m.TopLine());
        ASSERT_LE(m.TopLine(), m.LastLine());
        if (nPos == 0) {
            EXPECT_TRUE(m.Row(m.TopLine()).wFlags & LF_FIRSTLINE);
            return;
        }
        if (!bUpperHalf) {
            EXPECT_TRUE(JumpRowStartsAt(RowLine(m.TopLine()).nOffset, nPos - 1));
            return;
        }
        const LINEINFO& last = m.Row(m.LastLine());
        if (nPos == m_file.FileSize()) {
            EXPECT_TRUE(last.wFlags & LF_LASTLINE);
            return;
        }
        const LONGLONG nEnd = last.pNext ? m.DataToPos(last.pNext) - 1 : m_file.ViewStart() + m_file.ViewLength();
        EXPECT_TRUE(JumpRowStartsAt(nEnd, nPos - 1)) << "the row after the last one";
    }

    static ::testing::AssertionResult SameLines(const std::vector<Line>& got, const std::vector<Line>& want) {
        const size_t n = std::min(got.size(), want.size());
        size_t i = 0;
        while (i < n && got[i] == want[i]) ++i;
        if (i == n && got.size() == want.size()) return ::testing::AssertionSuccess();
        auto at = [](const std::vector<Line>& v, size_t k) {
            std::ostringstream os;
            for (size_t j = k > 2 ? k - 2 : 0; j < std::min(v.size(), k + 3); ++j) os << (j == k ? " >" : " ") << v[j];
            return os.str();
        };
        return ::testing::AssertionFailure() << "lines differ at index " << i << " of " << want.size()
                                             << " (seen " << got.size() << ")\n  seen:    " << at(got, i)
                                             << "\n  in file: " << at(want, i);
    }

    testpaths::TempDir m_dir;
    std::string m_path;
    std::string m_bytes;
    Text m_text{m_bytes, 1, 0};
    CFileWindow m_file;
    ViewSettings m_settings;
    std::unique_ptr<CViewMode> m_mode;
    std::vector<Line> m_forward;
    std::vector<Line> m_backward;
};

TEST_P(ViewModeProperty, LineDownFromTheTopShowsEveryLineOnce) {
    CViewMode& m = *m_mode;
    ASSERT_NE(LINES_NOT_FOUND, m.LoadLines(nullptr, 0, 0));
    ASSERT_TRUE(TableIsSound());
    std::vector<Line> seen{RowLine(m.TopLine())};
    for (;;) {
        const bool bHasNext = m.TopLine() + 1 <= m.LastLine();
        const Line next = bHasNext ? RowLine(m.TopLine() + 1) : Line{-1, -1};
        const BOOL bMoved = m.LineDown();
        ASSERT_TRUE(TableIsSound()) << "after line " << seen.size();
        if (!bMoved) break;
        const Line top = RowLine(m.TopLine());
        if (!(top == next)) {
            // The one step of two lines: a slide made the asked-for line row 0, then the top
            // moved past it. That line was in the table before the slide.
            ASSERT_TRUE(bHasNext);
            ASSERT_EQ(1u, m.TopLine()) << "after line " << seen.size() << ": jumped to " << top;
            ASSERT_EQ(next, RowLine(0)) << "after line " << seen.size();
            seen.push_back(next);
        }
        seen.push_back(top);
        ASSERT_LE(seen.size(), m_forward.size() + 1) << "scrolling does not end";
    }
    for (UINT i = m.TopLine() + 1; i <= m.LastLine(); ++i) seen.push_back(RowLine(i));
    EXPECT_TRUE(SameLines(seen, m_forward));
    // The last line stops on the last fully visible row.
    EXPECT_TRUE(m.Row(m.LastLine()).wFlags & LF_LASTLINE);
    EXPECT_EQ(m.TopLine() + m.VisibleLines() - 2, m.LastLine());
}

TEST_P(ViewModeProperty, LineUpFromTheBottomShowsEveryLineOnce) {
    CViewMode& m = *m_mode;
    ASSERT_NE(LINES_NOT_FOUND, m.LoadLines(nullptr, 0, 0));
    ASSERT_TRUE(m.ScrollToBottom());
    ASSERT_TRUE(TableIsSound());
    std::vector<Line> seen;
    for (UINT i = m.LastLine(); i > m.TopLine(); --i) seen.push_back(RowLine(i));
    seen.push_back(RowLine(m.TopLine()));
    while (m.LineUp()) {
        ASSERT_TRUE(TableIsSound()) << "after line " << seen.size();
        seen.push_back(RowLine(m.TopLine()));
        ASSERT_LE(seen.size(), m_backward.size() + 1) << "scrolling does not end";
    }
    ASSERT_TRUE(TableIsSound());
    std::reverse(seen.begin(), seen.end());
    EXPECT_TRUE(SameLines(seen, m_backward));
    EXPECT_TRUE(m.Row(m.TopLine()).wFlags & LF_FIRSTLINE);
}

TEST_P(ViewModeProperty, ScrollToBottomPutsTheLastLineOnTheLastFullRow) {
    CViewMode& m = *m_mode;
    ASSERT_NE(LINES_NOT_FOUND, m.LoadLines(nullptr, 0, 0));
    ASSERT_TRUE(m.ScrollToBottom());
    ASSERT_TRUE(TableIsSound());
    EXPECT_EQ(m_backward.back(), RowLine(m.LastLine()));
    EXPECT_TRUE(m.Row(m.LastLine()).wFlags & LF_LASTLINE);
    EXPECT_EQ(m.TopLine() + m.VisibleLines() - 2, m.LastLine());
    EXPECT_FALSE(m.ScrollToBottom()) << "the end is already on screen";
}

TEST_P(ViewModeProperty, ThumbAtTheEndOfTheRangeShowsTheEnd) {
    CViewMode& m = *m_mode;
    ASSERT_NE(LINES_NOT_FOUND, m.LoadLines(nullptr, 0, 0));
    ASSERT_TRUE(m.ScrollToThumb(m.ScrollRange()));
    ASSERT_TRUE(TableIsSound());
    ASSERT_TRUE(m.Row(m.LastLine()).pStart);
    EXPECT_EQ(m_backward.back(), RowLine(m.LastLine()));
    EXPECT_LE(m.LastLine(), m.TopLine() + m.VisibleLines() - 1) << "the last line is on screen";
    // The rows are the lines just before the end, in order.
    std::vector<Line> rows;
    for (UINT i = m.FirstLine(); i <= m.LastLine(); ++i) rows.push_back(RowLine(i));
    EXPECT_TRUE(SameLines(rows, std::vector<Line>(m_backward.end() - static_cast<long>(rows.size()), m_backward.end())));
}

// Jumps anywhere, then moves, keep the table inside the view and its lines real, and each
// jump shows the place it was asked for.
TEST_P(ViewModeProperty, JumpsAndMovesKeepTheTableInTheView) {
    CViewMode& m = *m_mode;
    ASSERT_NE(LINES_NOT_FOUND, m.LoadLines(nullptr, 0, 0));
    std::mt19937 rng(GetParam().seed + 1);
    for (int i = 0; i < 60; ++i) {
        const unsigned op = rng() % 6;
        LONGLONG nJumpPos = -1;
        bool bUpperHalf = false;
        switch (op) {
        case 0: {
            const UINT nThumb = rng() % (m.ScrollRange() + 1);
            nJumpPos = ScrollMapping::PositionForThumb(nThumb, m_file.FileSize(), m.ScrollRange());
            bUpperHalf = nThumb >= m.ScrollRange() / 2;
            ASSERT_TRUE(m.ScrollToThumb(nThumb)) << "step " << i << " thumb " << nThumb;
            break;
        }
        case 1: m.PageDown(); break;
        case 2: m.PageUp(); break;
        case 3: m.ScrollToTop(); break;
        case 4: m.ScrollToBottom(); break;
        case 5:
            nJumpPos = 1 + static_cast<LONGLONG>(rng() % m_bytes.size());
            ASSERT_TRUE(m.ScrollToPosition(nJumpPos)) << "step " << i << " position " << nJumpPos;
            break;
        }
        ASSERT_TRUE(TableIsSound()) << "step " << i << " op " << op;
        if (nJumpPos >= 0) {
            SCOPED_TRACE(testing::Message() << "step " << i << " op " << op << " to position " << nJumpPos);
            ExpectJumpShows(nJumpPos, bUpperHalf);
        }
        if (m.Row(m.FirstLine()).pStart)
            for (UINT r = m.FirstLine(); r <= m.LastLine(); ++r) RowLine(r);
    }
}

const Case kCases[] = {
    {"ascii_lf", Kind::Ascii, Term::LF, 11, 8, 200, 30},
    {"ascii_cr", Kind::Ascii, Term::CR, 12, 8, 200, 30},
    {"ascii_crlf", Kind::Ascii, Term::CRLF, 13, 8, 200, 30},
    {"ascii_mixed", Kind::Ascii, Term::Mixed, 14, 8, 200, 30},
    {"ascii_short_lines", Kind::Ascii, Term::Mixed, 15, 0, 40, 30},
    {"ascii_long_lines", Kind::Ascii, Term::CRLF, 16, 60, 200, 30},
    {"ascii_tall_window", Kind::Ascii, Term::LF, 17, 8, 200, 100},
    {"ascii_mostly_long_crlf", Kind::Ascii, Term::CRLF, 1102, 60, 200, 30},
    {"ascii_mostly_long_mixed", Kind::Ascii, Term::Mixed, 1133, 60, 20, 30},
    {"unicode_crlf", Kind::Unicode, Term::CRLF, 21, 8, 150, 30},
    {"unicode_lf", Kind::Unicode, Term::LF, 22, 8, 150, 30},
    {"unicode_cr", Kind::Unicode, Term::CR, 23, 8, 150, 30},
    {"unicode_mixed", Kind::Unicode, Term::Mixed, 24, 15, 100, 30},
    {"unicode_mostly_long_crlf", Kind::Unicode, Term::CRLF, 1247, 60, 200, 30},
    {"unicode_mostly_long_tall_window", Kind::Unicode, Term::CR, 1170, 60, 20, 100},
    {"binary", Kind::Binary, Term::LF, 31, 0, 0, 30},
    {"binary_tall_window", Kind::Binary, Term::LF, 32, 0, 0, 100},
};

INSTANTIATE_TEST_SUITE_P(Files, ViewModeProperty, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
