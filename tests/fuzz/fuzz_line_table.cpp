// Any bytes as a file behind the sliding file window, shown by any of the four modes with any
// view size, screen height and binary line length, moved by any sequence of the control's
// moves and jumps. After every step the line table must be sound: its rows in the current
// view, their text free of line ends, each row's next line the row below it, and the jumps
// showing what they were asked for; a text row never begins or ends inside a character (a
// UTF-16 surrogate pair, a well-formed UTF-8 sequence, a Shift-JIS lead and its trail) except
// where a line end stands.
//
// With word wrap, rows also fit the window's width (a row of one character excepted, blanks
// at its end not counted).
//
// Input: byte 0 = mode (ASCII, UTF-16, binary, UTF-8, Shift-JIS, DOS 437), byte 1 = allocation granularity (2 to 1024
// bytes; the window is four of them), byte 2 = screen rows - 1, byte 3 = binary line length
// (signed; in the text modes, its high bit set wraps rows at twice its low bits in pixels), byte 4 = number of steps, 3 bytes per step (move, 16-bit argument), then the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fileaccess/CFileWindow.h"
#include "tests/fuzz/support/MemoryFile.h"
#include "tests/support/ViewModeProbe.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CCodePageMode.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/CUtf8Mode.h"
#include "viewer/modes/RowBreak.h"
#include "viewer/modes/ShiftJis.h"
#include "viewer/modes/Utf8Text.h"
#include "viewer/modes/ScrollMapping.h"
#include "viewer/modes/ViewSettings.h"

namespace {

enum Kind { kAscii, kUnicode, kBinary, kUtf8, kShiftJis, kOem437 };
constexpr int kKinds = kOem437 + 1;

struct Step {
    uint8_t op;
    uint16_t arg;
};

int g_nStep;

// 3 pixels a character, 6 for the wide ones, tab stops every 24.
class FuzzWidths : public RowWidths {
public:
    int CharWidth(UINT ch) override { return ch >= 0x1100 ? 6 : 3; }
    int TabWidth() override { return 24; }
};

[[noreturn]] void Fail(const char* what, long long a = 0, long long b = 0) {
    std::fprintf(stderr, "fuzz_line_table: step %d: %s (%lld, %lld)\n", g_nStep, what, a, b);
    std::abort();
}

inline uintptr_t Addr(const BYTE* p) { return reinterpret_cast<uintptr_t>(p); }

class Checker {
public:
    // pFile: the file's bytes. bPairsKnown: every view the file can have settles where its
    // Shift-JIS pairs begin.
    Checker(const CViewMode& m, const CFileWindow& f, const uint8_t* pFile, size_t nFile, Kind kind,
            int nBytesPerLine, int nWrap, bool bPairsKnown)
        : m_m(m), m_f(f), m_pFile(pFile), m_nFile(nFile), m_kind(kind), m_nBytesPerLine(nBytesPerLine),
          m_nUnit(kind == kUnicode ? 2 : 1), m_nWrap(nWrap), m_bPairsKnown(bPairsKnown) {}

    bool Empty() const { return m_m.Row(m_m.FirstLine()).pStart == nullptr; }
    LONGLONG OffsetOf(const BYTE* p) const { return m_f.ViewStart() + static_cast<LONGLONG>(p - m_f.View()); }
    // Where row i's next line begins: its pNext, or the view end for the row that reaches it.
    const BYTE* RowEnd(UINT i) const {
        const LINEINFO& r = m_m.Row(i);
        return r.pNext ? r.pNext : m_f.View() + m_f.ViewLength();
    }

    void Table() const {
        const CViewMode& m = m_m;
        // A prepend that finds no line may leave the first row one past the table: empty.
        if (m.FirstLine() > MAX_LINES || m.TopLine() >= MAX_LINES || m.LastLine() >= MAX_LINES)
            Fail("an index outside the table", m.FirstLine(), m.LastLine());
        if (m_f.View() && m_f.ViewStart() + m_f.ViewLength() > m_f.FileSize())
            Fail("a view past the end of the file", m_f.ViewStart(), m_f.ViewLength());
        if (Empty()) {
            for (UINT i = 0; i < MAX_LINES; ++i)
                if (m.Row(i).pStart) Fail("a row in an empty table", i);
            return;
        }
        if (!m_f.View()) Fail("rows without a view");
        if (m.FirstLine() > m.TopLine() || m.TopLine() > m.LastLine())
            Fail("the top row outside the rows", m.TopLine(), m.FirstLine());
        if (m_kind == kBinary && m_nBytesPerLine <= 0) Fail("rows with no line length");
        for (UINT i = 0; i < MAX_LINES; ++i) {
            const bool bInside = i >= m.FirstLine() && i <= m.LastLine();
            if (bInside != (m.Row(i).pStart != nullptr)) Fail("rows with a gap, or outside first..last", i);
            if (bInside) Row(i);
        }
        for (UINT i = m.FirstLine(); i < m.LastLine(); ++i) {
            const LINEINFO& r = m.Row(i);
            if (!r.pNext) Fail("a row reaching the view end with a row below it", i);
            if (r.pNext != m.Row(i + 1).pStart) Fail("a row whose next line is not the row below", i);
        }
    }

    // The top row shows the byte at offset o: it holds o, or o is the line end just before it.
    void Shows(LONGLONG o) const {
        if (Empty()) return;
        const LINEINFO& top = m_m.Row(m_m.TopLine());
        const LONGLONG nData = OffsetOf(m_m.DataStart());
        if (o < nData) o = nData;
        const LONGLONG x = OffsetOf(top.pStart);
        const LONGLONG e = OffsetOf(RowEnd(m_m.TopLine()));
        if (o < x - 2 * m_nUnit - Slack(o) || o >= e) Fail("a jump that does not show its place", o, x);
    }

    // The last row ends where the row that shows the byte at offset o would begin: at most a
    // line end after o, and no further before it than a row is long.
    void EndsBefore(LONGLONG o) const {
        if (Empty()) return;
        const LONGLONG nData = OffsetOf(m_m.DataStart());
        if (o < nData) o = nData;
        const LONGLONG e = OffsetOf(RowEnd(m_m.LastLine()));
        const LONGLONG nRow = m_kind == kBinary ? m_nBytesPerLine : LONGLONG{CAsciiMode::kMaxLineBytes};
        if (e > o + 2 * m_nUnit + Slack(o) || e + nRow + 2 * m_nUnit <= o)
            Fail("a jump whose rows do not end at its place", o, e);
    }

    void EndsTheFile() const {
        if (Empty()) return;
        if (RowEnd(m_m.LastLine()) != m_f.View() + m_f.ViewLength() || !m_m.ViewEndsFile())
            Fail("the bottom shows no end of the file");
        if (m_m.LastLine() > static_cast<ULONGLONG>(m_m.TopLine()) + m_m.VisibleLines() - 1)
            Fail("the last line below the screen", m_m.LastLine(), m_m.TopLine());
    }

    void BeginsTheFile() const {
        if (Empty()) return;
        const LINEINFO& top = m_m.Row(m_m.TopLine());
        if (top.pStart != m_m.DataStart() || !m_m.ViewBeginsFile() || !(top.wFlags & LF_FIRSTLINE))
            Fail("the top shows no start of the file");
    }

private:
    // A UTF-8 row that begins in a view whose first bytes end a character begun before it
    // starts after them, up to 3 bytes on; a Shift-JIS one after the lead bytes the view
    // begins with (those from offset o on, in whichever view the jump made it) and the byte
    // after them.
    LONGLONG Slack(LONGLONG o) const {
        if (m_kind == kUtf8) return 3;
        if (m_kind != kShiftJis) return 0;
        LONGLONG q = o;
        while (q < static_cast<LONGLONG>(m_nFile) && ShiftJis::IsLead(m_pFile[q])) ++q;
        return q - o + 1;
    }

    bool IsTerm(const BYTE* p) const {
        const unsigned u = m_nUnit == 1 ? p[0] : static_cast<unsigned>(p[0] | (p[1] << 8));
        return u == 0x0D || u == 0x0A;
    }

    void Row(UINT i) const {
        const LINEINFO& r = m_m.Row(i);
        const BYTE* pView = m_f.View();
        const BYTE* pViewEnd = pView + m_f.ViewLength();
        const BYTE* pNext = RowEnd(i);
        if (Addr(r.pStart) < Addr(m_m.DataStart()) || Addr(r.pStart) > Addr(pViewEnd))
            Fail("a row starting outside the view", i);
        if (r.nLength > static_cast<UINT>(pViewEnd - r.pStart)) Fail("a row ending outside the view", i, r.nLength);
        if (Addr(pNext) < Addr(r.pStart + r.nLength) || Addr(pNext) > Addr(pViewEnd))
            Fail("a next line outside the row's end and the view end", i);
        if ((r.wFlags & LF_FIRSTLINE) && (r.pStart != m_m.DataStart() || !m_m.ViewBeginsFile()))
            Fail("a first line that is not the file's first", i);
        if ((r.wFlags & LF_LASTLINE) && (r.pNext || !m_m.ViewEndsFile())) Fail("a last line that is not the file's last", i);
        // Text runs up to the view end only where the view ends the file or the piece limit cut it.
        if (pNext == pViewEnd && !m_m.ViewEndsFile() && r.pStart + r.nLength == pViewEnd && r.nLength != 0 &&
            m_kind != kBinary && r.nLength < CAsciiMode::kMaxLineBytes)
            Fail("a line cut at the end of a view that does not end the file", i);

        const LONGLONG nOffset = OffsetOf(r.pStart);
        const LONGLONG nData = OffsetOf(m_m.DataStart());
        if (m_kind == kBinary) {
            // Rows keep to the grid, except where a slide's data start cut one: no row is longer.
            if (r.nLength == 0 || r.nLength > static_cast<UINT>(m_nBytesPerLine))
                Fail("a binary row of a bad length", i, r.nLength);
            if (pNext != r.pStart + r.nLength) Fail("bytes between binary rows", i);
            return;
        }
        if (r.nLength > CAsciiMode::kMaxLineBytes) Fail("a text row over the piece limit", i, r.nLength);
        if (m_kind == kUnicode && ((r.nLength & 1) || ((nOffset - nData) & 1)))
            Fail("a UTF-16 row off its units", i, nOffset);
        for (UINT k = 0; k + m_nUnit <= r.nLength; k += m_nUnit)
            if (IsTerm(r.pStart + k)) Fail("a line end inside a row's text", i, k);
        // Between the text and the next line: nothing (a piece cut at the limit), CR, LF or CR LF.
        const BYTE* g = r.pStart + r.nLength;
        // At the end of a file of odd size the half unit left over belongs to no line.
        LONGLONG nGap = pNext - g;
        if (pNext == pViewEnd && nGap % m_nUnit != 0) --nGap;
        const LONGLONG u = m_nUnit;
        auto unit = [&](const BYTE* p) { return u == 1 ? unsigned{p[0]} : static_cast<unsigned>(p[0] | (p[1] << 8)); };
        bool bGapOk;
        if (nGap == 0) bGapOk = r.nLength > 0 || pNext == pViewEnd;
        else if (nGap == u) bGapOk = unit(g) == 0x0D || unit(g) == 0x0A;
        else if (nGap == 2 * u) bGapOk = unit(g) == 0x0D && unit(g + u) == 0x0A;
        else bGapOk = false;
        if (!bGapOk) Fail("a row's text and its next line apart by more than a line end", i, nGap);
        // A piece cut at the limit ends between two characters, and the piece after it starts
        // there.
        if (nGap == 0 && pNext < pViewEnd && r.nLength > 0 && Splits(pNext)) Fail("a row ending inside a character", i);
        if (r.pStart > m_m.DataStart() && !IsTerm(r.pStart - m_nUnit) && Splits(r.pStart))
            Fail("a row beginning inside a character", i);
        if (m_nWrap > 0) Fits(r, i);
    }

    // A wrapped row's characters fit the width, the blanks at its end aside; a row of one
    // character may pass it.
    void Fits(const LINEINFO& r, UINT i) const {
        FuzzWidths widths;
        int x = 0, nText = 0, nChars = 0;
        const BYTE* pEnd = r.pStart + r.nLength;
        for (const BYTE* p = r.pStart; p < pEnd;) {
            UINT ch = 0;
            const UINT n = m_m.StepChar(p, pEnd, &ch);
            if (n == 0 || n > static_cast<UINT>(pEnd - p)) Fail("a character step off the row", i, n);
            x += ch == 0x09 ? 24 - x % 24 : widths.CharWidth(ch);
            ++nChars;
            if (!RowBreak::IsBlank(ch)) nText = x;
            p += n;
        }
        if (nChars > 1 && nText > m_nWrap) Fail("a wrapped row wider than the window", i, nText);
    }

    // Whether a character of the view's text spans the boundary just before b.
    bool Splits(const BYTE* b) const {
        const BYTE* pData = m_m.DataStart();
        const BYTE* pViewEnd = m_f.View() + m_f.ViewLength();
        if (m_kind == kUnicode) {
            if (b - pData < 2 || pViewEnd - b < 2) return false;
            const unsigned lo = b[0] | (b[1] << 8), hi = b[-2] | (b[-1] << 8);
            return lo >= 0xDC00 && lo <= 0xDFFF && hi >= 0xD800 && hi <= 0xDBFF;
        }
        if (m_kind == kShiftJis) {
            if (!m_bPairsKnown) return false;
            // Characters are read from the first byte after one that is no lead, or from the
            // file's start: from the start of a view inside the file nothing can be told.
            const BYTE* q = b;
            while (q > pData && ShiftJis::IsLead(q[-1])) --q;
            if (q == pData && !m_m.ViewBeginsFile()) return false;
            while (q < b) q += ShiftJis::IsLead(*q) && q + 1 < pViewEnd && ShiftJis::IsTrail(q[1]) ? 2 : 1;
            return q > b;
        }
        if (m_kind != kUtf8) return false;
        for (const BYTE* q = b - 1; q >= pData && b - q <= 3; --q) {
            if ((*q & 0xC0) == 0x80) continue;
            WCHAR w[2];
            UINT nUnits = 0;
            const UINT n = Utf8Text::DecodeOne(q, static_cast<size_t>(pViewEnd - q), w, &nUnits);
            return n > 1 && q + n > b;
        }
        return false;
    }

    const CViewMode& m_m;
    const CFileWindow& m_f;
    const uint8_t* m_pFile;
    size_t m_nFile;
    Kind m_kind;
    int m_nBytesPerLine;
    LONGLONG m_nUnit;
    int m_nWrap;  // 0: no wrap
    bool m_bPairsKnown;
};

// A view inside the file of nothing but Shift-JIS lead bytes cannot tell where its pairs
// begin: the mode guesses there, and a row begun by that guess may meet the file's own pairs
// wrongly once a later view shows where the run began. Such files keep every check but the
// pairs'.
bool SomeViewIsLeadsOnly(const uint8_t* p, size_t nFile, uint32_t dwGranularity) {
    const size_t nWindow = 4 * size_t{dwGranularity};
    for (size_t a = dwGranularity; a < nFile; a += dwGranularity) {
        const size_t e = a + nWindow < nFile ? a + nWindow : nFile;
        size_t k = a;
        while (k < e && ShiftJis::IsLead(p[k])) ++k;
        if (k == e) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    const uint32_t dwGranularity = 2u << (data[1] % 10);
    const UINT nVisible = 1u + data[2];
    const int nBytesPerLine = static_cast<int8_t>(data[3]);
    size_t nSteps = data[4];
    size_t pos = 5;
    if (nSteps > (size - pos) / 3) nSteps = (size - pos) / 3;
    const uint8_t* steps = data + pos;
    pos += 3 * nSteps;
    // The file in a block of exactly its size: a read past it is the sanitizer's to report.
    const size_t nFile = size - pos;
    std::unique_ptr<uint8_t[]> file(new uint8_t[nFile ? nFile : 1]);
    if (nFile) std::memcpy(file.get(), data + pos, nFile);
    MemoryFile::Install("file.bin", file.get(), nFile, dwGranularity);

    {
        CFileWindow window;
        if (!window.Open("file.bin")) {
            if (nFile != 0) Fail("a file that does not open", static_cast<long long>(nFile));
            return 0;
        }
        ViewSettings settings;
        settings.SetMetrics(16, 0);
        const int nWrap = kind != kBinary && (data[3] & 0x80) ? 2 * (data[3] & 0x7F) : 0;
        FuzzWidths widths;
        if (nWrap > 0) settings.SetWrap(&widths, nWrap);
        std::unique_ptr<CViewMode> mode;
        switch (kind) {
        case kAscii: mode.reset(new CAsciiMode(nullptr, &window, 0, &settings)); break;
        case kUnicode:
            // As the control does: the mark is skipped where the file has it.
            mode.reset(new CUnicodeMode(nullptr, &window, CUnicodeMode::MarkAt(file.get(), static_cast<DWORD>(nFile)), &settings));
            break;
        case kUtf8:
            mode.reset(new CUtf8Mode(nullptr, &window, CUtf8Mode::MarkAt(file.get(), static_cast<DWORD>(nFile)), &settings));
            break;
        case kShiftJis: mode.reset(new CCodePageMode(932, nullptr, &window, 0, &settings)); break;
        case kOem437: mode.reset(new CCodePageMode(437, nullptr, &window, 0, &settings)); break;
        case kBinary: {
            auto* p = new CBinaryMode(nullptr, &window, 0, &settings);
            p->SetBytesPerLine(static_cast<short>(nBytesPerLine));
            mode.reset(p);
            break;
        }
        }
        CViewMode& m = *mode;
        m.SetVisibleLines(nVisible);
        ViewModeProbe::ScrollRange(m) = ScrollMapping::RangeForSize(window.FileSize());
        const Checker check(m, window, file.get(), nFile, kind, nBytesPerLine, nWrap,
                            kind != kShiftJis || !SomeViewIsLeadsOnly(file.get(), nFile, dwGranularity));

        // FUZZ_TRACE=1 prints the table's indices after each step (reproducing a report).
        static const bool bTrace = std::getenv("FUZZ_TRACE") != nullptr;
        g_nStep = -1;
        m.LoadLines(nullptr, 0, 0);
        check.Table();
        for (size_t k = 0; k < nSteps; ++k) {
            g_nStep = static_cast<int>(k);
            const uint8_t op = steps[3 * k] % 9;
            const uint16_t arg = static_cast<uint16_t>(steps[3 * k + 1] << 8 | steps[3 * k + 2]);
            switch (op) {
            case 0: m.LineDown(); break;
            case 1: m.LineUp(); break;
            case 2: m.PageDown(); break;
            case 3: m.PageUp(); break;
            case 4: {
                const UINT nThumb = arg % (m.ScrollRange() + 1);
                const LONGLONG nPos = ScrollMapping::PositionForThumb(nThumb, window.FileSize(), m.ScrollRange());
                const BOOL bJumped = m.ScrollToThumb(nThumb);
                check.Table();
                // The lower half shows the place on the top row, the upper half on the row after
                // the last; the end of the range shows the end of the file.
                if (bJumped && nPos >= 1 && nThumb < m.ScrollRange() / 2) check.Shows(nPos - 1);
                if (bJumped && nPos >= 1 && nThumb >= m.ScrollRange() / 2) {
                    if (nPos == window.FileSize()) check.EndsTheFile();
                    else check.EndsBefore(nPos - 1);
                }
                break;
            }
            case 5: {
                // 0 to one past the file's last position.
                const LONGLONG nPos = static_cast<LONGLONG>(arg) * (window.FileSize() + 2) / 65536;
                const BOOL bJumped = m.ScrollToPosition(nPos);
                check.Table();
                if (bJumped && nPos >= 1 && nPos <= window.FileSize()) check.Shows(nPos - 1);
                break;
            }
            case 6:
                if (m.ScrollToTop()) {
                    check.Table();
                    check.BeginsTheFile();
                }
                break;
            case 7:
                if (m.ScrollToBottom()) {
                    check.Table();
                    check.EndsTheFile();
                }
                break;
            case 8: m.SetVisibleLines(1u + (arg & 0xFF)); break;  // the control was resized
            }
            if (bTrace)
                std::fprintf(stderr, "step %zu op %u arg %u: first %u top %u last %u, view %lld+%u of %lld\n", k,
                             op, arg, m.FirstLine(), m.TopLine(), m.LastLine(),
                             static_cast<long long>(window.ViewStart()), window.ViewLength(),
                             static_cast<long long>(window.FileSize()));
            check.Table();
        }
    }
    if (MemoryFile::LiveViews() != 0 || MemoryFile::LiveHandles() != 0)
        Fail("views or handles left open", MemoryFile::LiveViews(), MemoryFile::LiveHandles());
    return 0;
}
