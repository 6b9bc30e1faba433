// The display modes' line searches on byte strings placed in a file window by hand. The
// bytes sit against an inaccessible page on one side or the other, so a search that reads a
// byte outside the view crashes the test.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fileaccess/CFileWindow.h"
#include "tests/support/FileWindowProbe.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CUnicodeMode.h"

namespace {

constexpr LONGLONG GiB = 1LL << 30;
constexpr LONGLONG kMidFile = 65536;  // a view start with file before and after the view

using Bytes = std::vector<BYTE>;

Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Utf16(const std::u16string& s, bool bSignature) {
    Bytes b;
    if (bSignature) b = {0xFF, 0xFE};
    for (char16_t c : s) {
        b.push_back(static_cast<BYTE>(c & 0xFF));
        b.push_back(static_cast<BYTE>(c >> 8));
    }
    return b;
}

Bytes Counting(size_t n) {  // holds 0x0A and 0x0D, which binary lines ignore
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(i);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ends the process at once: Wine's crash dialog would hold the test until its timeout.
LONG WINAPI ReportGuardPageRead(EXCEPTION_POINTERS* pInfo) {
    std::fprintf(stderr, "exception 0x%08lX in a line search (0xC0000005: read outside the view)\n",
                 pInfo->ExceptionRecord->ExceptionCode);
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Read-only copy of some bytes flush against a no-access page before or after them.
class GuardedBytes {
public:
    GuardedBytes(const Bytes& bytes, bool bFlushEnd)
        : m_pfnPrevious(::SetUnhandledExceptionFilter(ReportGuardPageRead)) {
        SYSTEM_INFO si;
        ::GetSystemInfo(&si);
        const size_t page = si.dwPageSize;
        const size_t dataPages = bytes.empty() ? 1 : (bytes.size() + page - 1) / page;
        m_pBase = static_cast<BYTE*>(
            ::VirtualAlloc(nullptr, (dataPages + 2) * page, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
        DWORD dwOld = 0;
        ::VirtualProtect(m_pBase + page, dataPages * page, PAGE_READWRITE, &dwOld);
        m_pData = bFlushEnd ? m_pBase + page + dataPages * page - bytes.size() : m_pBase + page;
        if (!bytes.empty()) std::memcpy(m_pData, bytes.data(), bytes.size());
        ::VirtualProtect(m_pBase + page, dataPages * page, PAGE_READONLY, &dwOld);
    }
    ~GuardedBytes() {
        ::VirtualFree(m_pBase, 0, MEM_RELEASE);
        ::SetUnhandledExceptionFilter(m_pfnPrevious);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const BYTE* Data() const { return m_pData; }

private:
    LPTOP_LEVEL_EXCEPTION_FILTER m_pfnPrevious;
    BYTE* m_pBase;
    BYTE* m_pData;
};

enum class Mode { Ascii, Unicode, Binary };

// Where the bytes lie in the file. A file size of 0: the view ends the file.
struct Place {
    LONGLONG nViewStart = 0;
    LONGLONG nFileSize = 0;
    WORD wBomSize = 0;
};
const Place kWholeFile{};
const Place kWholeFileAfterSignature{0, 0, 2};
const Place kMidFileView{kMidFile, 4 * kMidFile, 0};

// A mode reading a file window that was never opened: its view members point at the bytes.
class ModeOnBytes {
public:
    ModeOnBytes(Mode mode, const Bytes& bytes, const Place& place, bool bFlushEnd = true)
        : m_bytes(bytes, bFlushEnd) {
        FileWindowProbe::ShowBytes(m_fw, m_bytes.Data(), static_cast<DWORD>(bytes.size()), place.nViewStart,
                                   place.nFileSize ? place.nFileSize : place.nViewStart + static_cast<LONGLONG>(bytes.size()));
        switch (mode) {
            case Mode::Ascii: m_pMode = std::make_unique<CAsciiMode>(nullptr, &m_fw, place.wBomSize); break;
            case Mode::Unicode: m_pMode = std::make_unique<CUnicodeMode>(nullptr, &m_fw, place.wBomSize); break;
            case Mode::Binary: m_pMode = std::make_unique<CBinaryMode>(nullptr, &m_fw, place.wBomSize); break;
        }
    }

    CViewMode& operator*() const { return *m_pMode; }
    CViewMode* operator->() const { return m_pMode.get(); }
    const BYTE* At(size_t n) const { return m_fw.View() + n; }
    size_t Offset(const BYTE* p) const { return static_cast<size_t>(p - m_fw.View()); }
    const BYTE* End() const { return m_fw.View() + m_fw.ViewLength(); }
    const BYTE* Data() const { return m_pMode->DataStart(); }

private:
    GuardedBytes m_bytes;
    CFileWindow m_fw;
    std::unique_ptr<CViewMode> m_pMode;
};

// Lines as (offset in the view, length), in file order, and whether the walk ran into the
// edge of the view (LINE_BEYOND_VIEW) instead of the end of the data.
struct Line {
    size_t nOffset;
    UINT nLength;
    bool operator==(const Line& o) const { return nOffset == o.nOffset && nLength == o.nLength; }
};
struct Walk {
    std::vector<Line> lines;
    bool bBeyond = false;
    bool operator==(const Walk& o) const { return lines == o.lines && bBeyond == o.bBeyond; }
};
void PrintTo(const Walk& w, std::ostream* os) {
    for (const Line& l : w.lines) *os << "(" << l.nOffset << "," << l.nLength << ")";
    if (w.bBeyond) *os << " beyond";
}

constexpr int kMaxSteps = 100;  // a search that stops advancing must not hang the test

Walk WalkForwards(const ModeOnBytes& m) {
    Walk w;
    const BYTE* p = m.Data();
    for (int i = 0; i < kMaxSteps && p < m.End(); ++i) {
        UINT n = 0xDEAD;
        const BYTE* next = m->FindNextLine(p, &n);
        if (next == LINE_BEYOND_VIEW) {
            w.bBeyond = true;
            break;
        }
        w.lines.push_back({m.Offset(p), n});
        p = next;
    }
    return w;
}

Walk WalkBackwards(const ModeOnBytes& m) {
    Walk w;
    const BYTE* h = m.End();
    for (int i = 0; i < kMaxSteps && h > m.Data(); ++i) {
        UINT n = 0xDEAD;
        const BYTE* s = m->FindLineBefore(h, &n);
        if (s == LINE_BEYOND_VIEW) {
            w.bBeyond = true;
            break;
        }
        w.lines.insert(w.lines.begin(), {m.Offset(s), n});
        h = s;
    }
    return w;
}

struct WalkCase {
    const char* name;
    Mode mode;
    Bytes bytes;
    Place place;
    Walk forwards;
    std::optional<Walk> backwards;  // none: the same lines as forwards
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

const WalkCase kWalkCases[] = {
    {"AsciiCrLfNoFinalTerminator", Mode::Ascii, Ascii("ab\r\ncd"), kWholeFile, {{{0, 2}, {4, 2}}}, {}},
    {"AsciiLoneCr", Mode::Ascii, Ascii("ab\rcd"), kWholeFile, {{{0, 2}, {3, 2}}}, {}},
    {"AsciiLeadingLf", Mode::Ascii, Ascii("\nab"), kWholeFile, {{{0, 0}, {1, 2}}}, {}},
    {"AsciiOneByteFirstLine", Mode::Ascii, Ascii("a\nbc"), kWholeFile, {{{0, 1}, {2, 2}}}, {}},
    {"AsciiFinalLfAddsNoLine", Mode::Ascii, Ascii("ab\r\n"), kWholeFile, {{{0, 2}}}, {}},
    {"AsciiLongLineCutFromEachEnd", Mode::Ascii, Ascii(std::string(5000, 'x')), kWholeFile,
     {{{0, 2048}, {2048, 2048}, {4096, 904}}}, Walk{{{0, 904}, {904, 2048}, {2952, 2048}}}},
    {"AsciiLineAt2048AndItsLf", Mode::Ascii, Ascii(std::string(2048, 'x') + "\ny"), kWholeFile,
     {{{0, 2048}, {2049, 1}}}, {}},
    {"AsciiMidFileView", Mode::Ascii, Ascii("ab\ncd"), kMidFileView, {{{0, 2}}, true}, Walk{{{3, 2}}, true}},

    {"UnicodeSignatureCrLf", Mode::Unicode, Utf16(u"A\r\nB", true), kWholeFileAfterSignature,
     {{{2, 2}, {8, 2}}}, {}},
    {"UnicodeNoSignature", Mode::Unicode, Utf16(u"A\r\nB", false), kWholeFile, {{{0, 2}, {6, 2}}}, {}},
    {"UnicodeLoneCr", Mode::Unicode, Utf16(u"A\rB", true), kWholeFileAfterSignature, {{{2, 2}, {6, 2}}}, {}},
    {"UnicodeLongLineCutFromEachEnd", Mode::Unicode, Utf16(std::u16string(1500, u'x'), false), kWholeFile,
     {{{0, 2048}, {2048, 952}}}, Walk{{{0, 952}, {952, 2048}}}},
    // A file of odd size: its last byte is half a unit that no line holds, either way.
    {"UnicodeOddFileSize", Mode::Unicode, Utf16(u"A\rB", true) + Bytes{0x43}, kWholeFileAfterSignature,
     {{{2, 2}, {6, 2}}}, {}},
    {"UnicodeMidFileView", Mode::Unicode, Utf16(u"A\nB", false), kMidFileView, {{{0, 2}}, true},
     Walk{{{4, 2}}, true}},

    {"Binary81Bytes", Mode::Binary, Counting(81), kWholeFile, {{{0, 80}, {80, 1}}}, {}},
    {"Binary160Bytes", Mode::Binary, Counting(160), kWholeFile, {{{0, 80}, {80, 80}}}, {}},
    // 5 GiB + 64 KiB is 16 past a multiple of 80: lines begin 64 and 144 bytes in, either
    // way; going forwards the line at the view start ends where they begin, and backwards the
    // one before them would begin before the view.
    {"BinaryBeyond4GiB", Mode::Binary, Counting(200), Place{5 * GiB + kMidFile, 6 * GiB, 0},
     {{{0, 64}, {64, 80}}, true}, Walk{{{64, 80}, {144, 56}}, true}},
};

class LineWalk : public ::testing::TestWithParam<std::tuple<WalkCase, bool>> {};

TEST_P(LineWalk, FindsTheSameLinesForwardsAndBackwards) {
    const WalkCase& c = std::get<0>(GetParam());
    const ModeOnBytes m(c.mode, c.bytes, c.place, std::get<1>(GetParam()));
    EXPECT_EQ(c.forwards, WalkForwards(m));
    EXPECT_EQ(c.backwards.value_or(c.forwards), WalkBackwards(m));
}

INSTANTIATE_TEST_SUITE_P(Modes, LineWalk, ::testing::Combine(::testing::ValuesIn(kWalkCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<LineWalk::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_FlushEnd" : "_FlushStart");
                         });

TEST(LineStart, FindsTheStartOfTheLineHoldingAByte) {
    struct Case {
        Mode mode;
        Bytes bytes;
        Place place;
        size_t nAt, nExpected;
    } const cases[] = {
        {Mode::Ascii, Ascii("ab\ncd"), kWholeFile, 4, 3},
        {Mode::Ascii, Ascii("ab\ncd"), kWholeFile, 1, 0},   // no terminator before it: the data start
        {Mode::Ascii, Ascii("ab\ncd"), kWholeFile, 2, 3},   // on the terminator: the line after it
        {Mode::Ascii, Ascii("ab\r\ncd"), kWholeFile, 2, 4}, // on the CR of a CR LF: after the LF
        {Mode::Ascii, Ascii("ab\r\ncd"), kWholeFile, 3, 4},
        {Mode::Ascii, Ascii("a\n\nb"), kWholeFile, 1, 2},   // the empty line between two LFs
        // A terminator that ends the view has no line after it in the view: the line it ends.
        {Mode::Ascii, Ascii("ab\n"), kWholeFile, 2, 0},
        {Mode::Ascii, Ascii("ab\r\n"), kWholeFile, 2, 0},
        {Mode::Ascii, Ascii("ab\r\n"), kWholeFile, 3, 0},
        {Mode::Ascii, Ascii("ab\n\n"), kWholeFile, 3, 3},   // that line is the empty one
        {Mode::Ascii, Ascii("ab\ncd"), kWholeFile, 0, 0},   // at the data start
        {Mode::Unicode, Utf16(u"A\nB", true), kWholeFileAfterSignature, 7, 6},  // an odd address, in B
        {Mode::Unicode, Utf16(u"A\nB", true), kWholeFileAfterSignature, 5, 6},  // the high byte of the LF
        {Mode::Unicode, Utf16(u"A\nB", true), kWholeFileAfterSignature, 3, 2},
        {Mode::Unicode, Utf16(u"A\r\nB", true), kWholeFileAfterSignature, 4, 8},  // the CR of a CR LF
        {Mode::Unicode, Utf16(u"A\r\nB", true), kWholeFileAfterSignature, 5, 8},
        {Mode::Unicode, Utf16(u"A\n", true), kWholeFileAfterSignature, 5, 2},  // LF ending the view
        {Mode::Unicode, Utf16(u"A\r\n", true), kWholeFileAfterSignature, 4, 2},
        {Mode::Unicode, Utf16(u"A\nB", true), kWholeFileAfterSignature, 1, 1},  // inside the signature: unchanged
        // Characters with a byte 0A or 0D are no line ends: U+0A05, U+0D0A, U+200D, U+0A0A.
        {Mode::Unicode, Utf16(u"A\u0A05B", true), kWholeFileAfterSignature, 6, 2},
        {Mode::Unicode, Utf16(u"A\u0A05B", true), kWholeFileAfterSignature, 7, 2},
        {Mode::Unicode, Utf16(u"x\u0D0Ay", true), kWholeFileAfterSignature, 6, 2},
        {Mode::Unicode, Utf16(u"\u200DA", true), kWholeFileAfterSignature, 5, 2},
        {Mode::Unicode, Utf16(u"\u0A0A\n\u0D0Ax", true), kWholeFileAfterSignature, 8, 6},
        {Mode::Unicode, Utf16(u"\u0A0A\n\u0D0Ax", true), kWholeFileAfterSignature, 9, 6},
        // Units count from the data start also in a view that does not begin the file.
        {Mode::Unicode, Utf16(u"A\u0A05B", false), kMidFileView, 5, 0},
        {Mode::Binary, Counting(200), kWholeFile, 170, 160},
        {Mode::Binary, Counting(200), kWholeFile, 79, 0},
        {Mode::Binary, Counting(200), kWholeFile, 200, 160},   // the view end belongs to the last line
        // A view 16 bytes past a multiple of 80: lines begin at multiples of 80 in the file.
        {Mode::Binary, Counting(200), kMidFileView, 70, 64},
        {Mode::Binary, Counting(200), kMidFileView, 144, 144},
        {Mode::Binary, Counting(200), kMidFileView, 63, 0},    // that line begins before the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.nAt << " in "
                                        << c.bytes.size() << " bytes");
        const ModeOnBytes m(c.mode, c.bytes, c.place);
        EXPECT_EQ(c.nExpected, m.Offset(m->FindLineStart(m.At(c.nAt))));
    }
}

// A line found backwards from the middle of a line of the grid ends there: rows found either
// way never share bytes.
TEST(BinaryLines, ALineBeforeAnOffGridEndStopsThere) {
    const ModeOnBytes m(Mode::Binary, Counting(200), kMidFileView);
    UINT n = 0;
    EXPECT_EQ(m.At(64), m->FindLineBefore(m.At(100), &n));
    EXPECT_EQ(36u, n);
    EXPECT_EQ(m.At(64), m->FindLineBefore(m.At(144), &n));
    EXPECT_EQ(80u, n);
}

TEST(LineSearches, AddressesOutsideTheViewReadNothing) {
    for (Mode mode : {Mode::Ascii, Mode::Unicode, Mode::Binary}) {
        SCOPED_TRACE(static_cast<int>(mode));
        for (bool bFlushEnd : {false, true}) {
            const ModeOnBytes m(mode, Ascii("ab\ncd\n"), kMidFileView, bFlushEnd);
            UINT n = 0;
            EXPECT_EQ(nullptr, m->FindNextLine(m.End(), &n));
            EXPECT_EQ(nullptr, m->FindNextLine(m.End() + 1, &n));
            EXPECT_EQ(LINE_BEYOND_VIEW, m->FindNextLine(m.At(0) - 1, &n));
            EXPECT_EQ(LINE_BEYOND_VIEW, m->FindLineBefore(m.End() + 1, &n));
            EXPECT_EQ(LINE_BEYOND_VIEW, m->FindLineBefore(m.At(0) - 1, &n));
            EXPECT_EQ(m.End() + 1, m->FindLineStart(m.End() + 1));
            EXPECT_EQ(m.At(0) - 1, m->FindLineStart(m.At(0) - 1));
        }
    }
    // Going back from an odd address, the unit before the first whole one would straddle
    // the view start.
    const ModeOnBytes m(Mode::Unicode, Utf16(u"AB", false), kMidFileView, false);
    UINT n = 0;
    EXPECT_EQ(LINE_BEYOND_VIEW, m->FindLineBefore(m.At(3), &n));
}

TEST(BinaryLines, NoLineLengthMeansNoLines) {
    for (short nWidth : {0, -80}) {
        SCOPED_TRACE(nWidth);
        ModeOnBytes m(Mode::Binary, Counting(100), kWholeFile);
        static_cast<CBinaryMode&>(*m).SetBytesPerLine(nWidth);
        UINT n = 0;
        EXPECT_EQ(LINE_BEYOND_VIEW, m->FindNextLine(m.At(0), &n));
        EXPECT_EQ(LINE_BEYOND_VIEW, m->FindLineBefore(m.End(), &n));
        EXPECT_EQ(m.At(50), m->FindLineStart(m.At(50)));
        EXPECT_EQ(nullptr, m->FindNextLine(m.End(), &n));
    }
}

TEST(ModeIdentity, NamesAndUnitSizes) {
    struct Case {
        Mode mode;
        const char* pszName;
        short nUnit;
    } const cases[] = {{Mode::Ascii, "ASCII", 1}, {Mode::Unicode, "Unicode", 2}, {Mode::Binary, "Binary", 1}};
    for (const Case& c : cases) {
        const ModeOnBytes m(c.mode, Ascii("x"), kWholeFile);
        EXPECT_EQ(CString(c.pszName), m->GetName());
        EXPECT_EQ(c.nUnit, m->GetUnitSize());
    }
}

}  // namespace
