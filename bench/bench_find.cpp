// Find and line counting through a file of any size. Each search stands next to its limit,
// measured in the same run: one plain pass over the same bytes through the same kind of mapped
// window (CFileFindSource, slice after slice, every byte ORed in once, 32 bytes a round with
// SSE2 as the finds' own scans). The 1 GiB text files are kept in the bench's folder between
// runs (they take a while to write); the 8 GiB sparse files cost no disk and are kept likewise.
// A second table runs the core over memory, to show what the mapping costs and what the core
// does alone; a last part runs a find through the control on a window: its working set while
// the 8 GiB file is searched, and how soon the progress shows.
#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/CWinApp.h"
#include "framework/UniqueHandle.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/modes/CFileFindSource.h"
#include "viewer/modes/FindFoldTables.h"
#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/LineSeek.h"
#include "viewer/modes/TextFind.h"

namespace {

using bench::Now;
using bench::WorkingSet;
using bench::WriteAt;

CWinApp g_app("bench_find");

const LONGLONG kMiB = 1LL << 20;
const LONGLONG kTextSize = 1LL << 30;
const LONGLONG kSparseSize = 8LL << 30;
const DWORD kSlice = CFileFindSource::kSliceBytes;

enum class Encoding { Ansi, Utf8, Utf16 };
const char* const kEncodingNames[] = {"ASCII", "UTF-8", "UTF-16"};

// What the last line of every file says, as written and as a person types it with case
// mixed up; the words appear nowhere else, so only the end matches.
const char kNeedleAnsi[] = "The Quokka Was Here";
const char kQueryAnsi[] = "tHE qUOKKA wAS hERE";
const char kNeedleUtf8[] = "Le Quokka \xC3\x89t\xC3\xA9 L\xC3\xA0";   // "Le Quokka Été Là"
const char kQueryUtf8[] = "lE qUOKKA \xC3\xA9T\xC3\x89 l\xC3\x80";    // "lE qUOKKA éTÉ lÀ"

std::string Widen(const std::string& s) {
    std::string w;
    w.reserve(2 * s.size());
    for (char c : s) {
        w += c;
        w += '\0';
    }
    return w;
}

std::string Needle(Encoding e, bool bAsTyped) {
    switch (e) {
    case Encoding::Utf8:
        return bAsTyped ? kQueryUtf8 : kNeedleUtf8;
    case Encoding::Utf16:
        return Widen(bAsTyped ? kQueryAnsi : kNeedleAnsi);
    default:
        return bAsTyped ? kQueryAnsi : kNeedleAnsi;
    }
}

std::string Signature(Encoding e) {
    return e == Encoding::Utf8 ? "\xEF\xBB\xBF" : e == Encoding::Utf16 ? "\xFF\xFE" : "";
}

// Lines of words, some capitalised, with accented ones in UTF-8: about what readmes and logs hold.
class TextMaker {
public:
    explicit TextMaker(Encoding e) : m_e(e) {}

    std::string Next(size_t nChars) {
        static const char* const kWords[] = {
            "the", "patch", "record", "offset", "bytes", "header", "ROM", "index", "table", "value", "run",
            "length", "checksum", "file", "data", "Kessendrale", "applies", "to", "a", "of", "and", "is",
            "version", "release", "notes", "size", "target", "source", "copy", "block", "map", "level",
            "sprite", "text", "font", "menu", "title", "credits", "fixed", "bug"};
        static const char* const kAccented[] = {"donn\xC3\xA9" "es", "\xC3\xA9t\xC3\xA9", "fran\xC3\xA7" "ais",
                                                "\xC3\x89" "cran", "d\xC3\xA9j\xC3\xA0", "ma\xC3\xAEtre"};
        std::string s;
        s.reserve(nChars + 64);
        while (s.size() < nChars) {
            const unsigned nWords = 4 + Rand() % 12;
            for (unsigned i = 0; i < nWords; ++i) {
                if (i) s += ' ';
                const unsigned r = Rand();
                if (m_e == Encoding::Utf8 && r % 7 == 0) {
                    s += kAccented[(r >> 8) % (sizeof kAccented / sizeof *kAccented)];
                } else {
                    const char* w = kWords[(r >> 8) % (sizeof kWords / sizeof *kWords)];
                    s += w;
                    if (i == 0 && w[0] >= 'a' && w[0] <= 'z') s[s.size() - std::strlen(w)] ^= 0x20;
                }
            }
            s += ".\r\n";
        }
        s.resize(nChars);
        return m_e == Encoding::Utf16 ? Widen(s) : s;
    }

private:
    unsigned Rand() {
        m_x ^= m_x << 13;
        m_x ^= m_x >> 17;
        m_x ^= m_x << 5;
        return m_x;
    }
    Encoding m_e;
    unsigned m_x = 2463534242u;
};

LONGLONG FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA fa;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa)) return -1;
    return (static_cast<LONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
}

// The file's last bytes: what a finished file must end with, so that a cut-short one is made anew.
std::string Tail(Encoding e) { return Needle(e, false) + (e == Encoding::Utf16 ? Widen("\r\n") : "\r\n"); }

bool EndsWith(const std::string& path, const std::string& tail) {
    CFileFindSource src;
    if (!src.Open(path.c_str()) || src.GetFileSize() < static_cast<LONGLONG>(tail.size())) return false;
    const uint8_t* p = src.Bytes(src.GetFileSize() - static_cast<LONGLONG>(tail.size()), static_cast<uint32_t>(tail.size()));
    return p && std::memcmp(p, tail.data(), tail.size()) == 0;
}

// A text file of nSize bytes whose last line holds the needle; a file of that size and ending
// from an earlier run is kept.
bool MakeTextFile(const std::string& path, Encoding e, bool* pMade) {
    const std::string tail = Tail(e);
    *pMade = false;
    if (FileSize(path) == kTextSize && EndsWith(path, tail)) return true;
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    if (!h) return false;
    TextMaker maker(e);
    const unsigned nUnit = e == Encoding::Utf16 ? 2 : 1;
    std::string block = Signature(e);
    LONGLONG nDone = 0;
    const LONGLONG nBody = kTextSize - static_cast<LONGLONG>(tail.size());
    while (nDone < nBody) {
        const LONGLONG nWant = std::min<LONGLONG>(4 * kMiB, nBody - nDone) - static_cast<LONGLONG>(block.size());
        block += maker.Next(static_cast<size_t>(nWant / nUnit));
        if (!WriteAt(h.Get(), nDone, block)) return false;
        nDone += static_cast<LONGLONG>(block.size());
        block.clear();
    }
    *pMade = true;
    return WriteAt(h.Get(), nDone, tail);
}

bool MakeSparseFile(const std::string& path, Encoding e) {
    const std::string needle = Needle(e, false);
    if (FileSize(path) == kSparseSize && EndsWith(path, needle)) return true;
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    if (!h) return false;
    LARGE_INTEGER li;
    li.QuadPart = kSparseSize;
    return ::SetFilePointerEx(h.Get(), li, nullptr, FILE_BEGIN) && ::SetEndOfFile(h.Get()) &&
           WriteAt(h.Get(), 0, Signature(e)) &&
           WriteAt(h.Get(), kSparseSize - static_cast<LONGLONG>(needle.size()), needle);
}

// Every byte of p[0, n) ORed into acc, 32 a round in two lanes as the finds' scans go (the
// tail byte by byte). Kept in registers: acc itself could alias the bytes.
__attribute__((target("sse2"))) void OrInto(const uint8_t* p, uint32_t n, __m128i& acc) {
    __m128i a = acc, b = _mm_setzero_si128();
    uint32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        a = _mm_or_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        b = _mm_or_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16)));
    }
    for (; i < n; ++i) a = _mm_or_si128(a, _mm_cvtsi32_si128(p[i]));
    acc = _mm_or_si128(a, b);
}

__attribute__((target("sse2"))) unsigned Lanes(__m128i acc) {
    return static_cast<unsigned>(_mm_movemask_epi8(acc)) | static_cast<unsigned>(_mm_cvtsi128_si32(acc));
}

// The limit: the same slices through the same window, each byte ORed in once.
__attribute__((target("sse2"))) double PlainPass(const std::string& path, unsigned* pSink) {
    CFileFindSource src;
    if (!src.Open(path.c_str())) return -1;
    __m128i acc = _mm_setzero_si128();
    const double t0 = Now();
    const LONGLONG nSize = src.GetFileSize();
    for (LONGLONG n = 0; n < nSize; n += kSlice) {
        const uint32_t nLen = static_cast<uint32_t>(std::min<LONGLONG>(kSlice, nSize - n));
        const uint8_t* p = src.Bytes(n, nLen);
        if (!p) return -1;
        OrInto(p, nLen, acc);
    }
    const double t = Now() - t0;
    *pSink |= Lanes(acc);
    return t;
}

FindNeedle MakeNeedle(Encoding e, bool bMatchCase) {
    FindNeedle n;
    const std::string s = Needle(e, !bMatchCase);
    n.bytes.assign(s.begin(), s.end());
    if (e == Encoding::Utf16) n.nUnit = 2;
    if (!bMatchCase) {
        switch (e) {
        case Encoding::Ansi:
            n.fold = FindNeedle::Fold::ByteTable;
            n.pByteFold = FindFoldTables::AnsiBytes();
            break;
        case Encoding::Utf8:
            n.fold = FindNeedle::Fold::Utf8Latin1;
            break;
        case Encoding::Utf16:
            n.fold = FindNeedle::Fold::UnitTable;
            n.pUnitFold = FindFoldTables::Utf16Units();
            break;
        }
    }
    return n;
}

// One find from nFrom to its end; -1 when it did not end as expected (nExpected, or -1 for none).
double RunFind(const std::string& path, Encoding e, bool bMatchCase, LONGLONG nFrom, bool bForward,
               LONGLONG nExpected) {
    const FindNeedle needle = MakeNeedle(e, bMatchCase);
    CFileFindSource src;
    if (!src.Open(path.c_str())) return -1;
    const double t0 = Now();
    TextFind find(needle, src.GetFileSize(), nFrom, bForward);
    while (find.Step(src, kSlice) == TextFind::State::Running) {
    }
    const double t = Now() - t0;
    const TextFind::State want = nExpected < 0 ? TextFind::State::NotFound : TextFind::State::Found;
    if (find.GetState() != want || (nExpected >= 0 && find.MatchOffset() != nExpected)) {
        printf("%s find %s from %lld (match case %s) in %s: state %d at %lld, expected %lld\n",
               kEncodingNames[int(e)], bForward ? "forward" : "backward", nFrom, bMatchCase ? "on" : "off",
               path.c_str(), int(find.GetState()), find.MatchOffset(), nExpected);
        return -1;
    }
    return t;
}

// A find from the top, forward: the whole file walked to the needle at its end.
double TimedFind(const std::string& path, Encoding e, bool bMatchCase, LONGLONG nAt) {
    return RunFind(path, e, bMatchCase, 0, true, nAt);
}

// The same walk backward: from the needle's start at the end (that match ends past it) to the
// top, where nothing matches. Searched from the file's end first, untimed, it must be found.
double TimedFindBackward(const std::string& path, Encoding e, bool bMatchCase, LONGLONG nAt) {
    const LONGLONG nEnd = nAt + static_cast<LONGLONG>(Needle(e, false).size());
    if (RunFind(path, e, bMatchCase, nEnd, false, nAt) < 0) return -1;
    return RunFind(path, e, bMatchCase, nAt, false, -1);
}

// The whole file walked for line ends: a line past the last one is looked for.
double TimedLineCount(const std::string& path, Encoding, bool, LONGLONG) {
    CFileFindSource src;
    if (!src.Open(path.c_str())) return -1;
    const double t0 = Now();
    LineSeek seek(src.GetFileSize(), src.GetFileSize() + 1, 1, 0);
    while (seek.Step(src, kSlice) == LineSeek::State::Running) {
    }
    const double t = Now() - t0;
    return seek.GetState() == LineSeek::State::NotFound ? t : -1;
}

struct Row {
    std::string name;
    double mibSearch, mibLimit, goal;
};
std::vector<Row> g_rows;

void AddRow(const std::string& name, LONGLONG nBytes, double tSearch, double tLimit, double goal) {
    const double mib = static_cast<double>(nBytes) / kMiB;
    g_rows.push_back({name, tSearch > 0 ? mib / tSearch : 0, tLimit > 0 ? mib / tLimit : 0, goal});
}

// Each backward row's time against its forward row's (goal: within 1.5x).
void PrintBackAgainstForward() {
    printf("\n%-40s %12s %12s %7s %6s %s\n", "backward against forward", "back MiB/s", "fwd MiB/s", "ratio", "goal",
           "met");
    const std::string kBack = ", back";
    for (const Row& b : g_rows) {
        if (b.name.size() < kBack.size() || b.name.compare(b.name.size() - kBack.size(), kBack.size(), kBack) != 0)
            continue;
        const std::string fwd = b.name.substr(0, b.name.size() - kBack.size());
        for (const Row& f : g_rows) {
            if (f.name != fwd) continue;
            const double ratio = b.mibSearch > 0 ? f.mibSearch / b.mibSearch : 0;
            printf("%-40s %12.0f %12.0f %6.2fx %5.1fx %s\n", b.name.c_str(), b.mibSearch, f.mibSearch, ratio, 1.5,
                   b.mibSearch > 0 && ratio <= 1.5 ? "yes" : "NO");
        }
    }
}

void PrintRows(const char* pszTitle, const std::vector<Row>& rows) {
    printf("\n%-40s %12s %12s %7s %6s %s\n", pszTitle, "MiB/s", "limit MiB/s", "ratio", "goal", "met");
    for (const Row& r : rows) {
        const double ratio = r.mibSearch > 0 ? r.mibLimit / r.mibSearch : 0;
        printf("%-40s %12.0f %12.0f %6.2fx %5.1fx %s\n", r.name.c_str(), r.mibSearch, r.mibLimit, ratio, r.goal,
               r.mibSearch > 0 && ratio <= r.goal ? "yes" : "NO");
    }
}

// Every search over one file beside the file's plain pass, each the best of a few runs (the
// machine is shared), the limit's runs between them. An untimed pass first, so that the timed
// ones all read the system's cache (holes too: a hole's first touch costs more).
bool BenchFile(const std::string& path, Encoding e, const char* pszKind, bool bSparse) {
    unsigned sink = 0;
    if (PlainPass(path, &sink) < 0) return false;
    const int nRuns = bSparse ? 2 : 3;
    double tLimit = 1e9;
    auto best = [&](double (*pfnRun)(const std::string&, Encoding, bool, LONGLONG), bool bMatchCase, LONGLONG nAt) {
        double t = 1e9;
        for (int r = 0; r < nRuns; ++r) {
            const double tRun = pfnRun(path, e, bMatchCase, nAt);
            if (tRun < 0) return -1.0;
            t = std::min(t, tRun);
            const double tPass = PlainPass(path, &sink);
            if (tPass > 0) tLimit = std::min(tLimit, tPass);
        }
        return t;
    };
    const LONGLONG nSize = FileSize(path);
    const LONGLONG nAt = nSize - static_cast<LONGLONG>(Needle(e, false).size()) -
                         (bSparse ? 0 : (e == Encoding::Utf16 ? 4 : 2));
    struct Timed {
        std::string name;
        double t, goal;
    };
    std::vector<Timed> timed;
    const std::string prefix = std::string(pszKind) + " " + kEncodingNames[int(e)];
    for (bool bMatchCase : {true, false})
        timed.push_back({prefix + ", match case " + (bMatchCase ? "on" : "off"), best(TimedFind, bMatchCase, nAt),
                         bMatchCase ? 1.5 : 2.5});
    for (bool bMatchCase : {true, false})
        timed.push_back({prefix + ", match case " + (bMatchCase ? "on" : "off") + ", back",
                         best(TimedFindBackward, bMatchCase, nAt), bMatchCase ? 1.5 : 2.5});
    if (e == Encoding::Ansi && !bSparse)
        timed.push_back({prefix + ", count the lines", best(TimedLineCount, true, 0), 1.5});
    bool bOk = true;
    for (const Timed& x : timed) {
        AddRow(x.name, nSize, x.t, tLimit, x.goal);
        bOk = bOk && x.t >= 0;
    }
    if (sink == 0x5A5A5A5A) printf(" ");  // the passes' result is used
    return bOk;
}

// ---- The same work without the mapping --------------------------------------------------

// A file of any size made of one slice of text over and over, held in memory: what the core
// costs apart from mapping views.
class RepeatSource : public FindSource {
public:
    // Three copies: a slice read from its last byte on, with a needle's tail, still fits.
    explicit RepeatSource(const std::string& slice) : m_nSlice(slice.size()), m_buf(slice + slice + slice) {}
    const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) override {
        const size_t at = static_cast<size_t>(nOffset % static_cast<int64_t>(m_nSlice));
        return at + nLength <= m_buf.size() ? reinterpret_cast<const uint8_t*>(m_buf.data()) + at : nullptr;
    }

private:
    size_t m_nSlice;
    std::string m_buf;
};

__attribute__((target("sse2"))) double MemoryPass(RepeatSource& src, LONGLONG nSize, unsigned* pSink) {
    __m128i acc = _mm_setzero_si128();
    const double t0 = Now();
    for (LONGLONG n = 0; n < nSize; n += kSlice) OrInto(src.Bytes(n, kSlice), kSlice, acc);
    const double t = Now() - t0;
    *pSink |= Lanes(acc);
    return t;
}

void PrintMemoryPieces() {
    const LONGLONG nSize = kTextSize;
    printf("\n%-40s %12s %12s %7s\n", "in memory, no mapping (1 GiB walked)", "MiB/s", "OR MiB/s", "ratio");
    unsigned sink = 0;
    for (Encoding e : {Encoding::Ansi, Encoding::Utf8, Encoding::Utf16}) {
        TextMaker maker(e);
        RepeatSource src(maker.Next(kSlice / (e == Encoding::Utf16 ? 2 : 1)));
        const double tOr = MemoryPass(src, nSize, &sink);
        auto row = [&](const std::string& name, double t) {
            if (t < 0)
                printf("%-40s FAILED\n", name.c_str());
            else
                printf("%-40s %12.0f %12.0f %6.2fx\n", name.c_str(), 1024 / t, 1024 / tOr, t / tOr);
        };
        for (bool bForward : {true, false}) {
            for (bool bMatchCase : {true, false}) {
                const FindNeedle needle = MakeNeedle(e, bMatchCase);
                TextFind find(needle, nSize, bForward ? 0 : nSize, bForward);
                const double t0 = Now();
                while (find.Step(src, kSlice) == TextFind::State::Running) {
                }
                const double t = Now() - t0;
                row(std::string("TextFind ") + kEncodingNames[int(e)] + ", match case " + (bMatchCase ? "on" : "off") +
                        (bForward ? "" : ", back"),
                    find.GetState() == TextFind::State::NotFound ? t : -1);
            }
        }
        if (e != Encoding::Utf8) {
            LineSeek seek(nSize, nSize + 1, e == Encoding::Utf16 ? 2 : 1, 0);
            const double t0 = Now();
            while (seek.Step(src, kSlice) == LineSeek::State::Running) {
            }
            const double t = Now() - t0;
            row(std::string("LineSeek ") + kEncodingNames[int(e)], seek.GetState() == LineSeek::State::NotFound ? t : -1);
        }
    }
    if (sink == 0x5A5A5A5A) printf(" ");
}

// ---- Through the control on a window -------------------------------------------------

// The control's parent: takes the search's end itself, so that no box holds the bench.
class BenchFrame : public CWnd {
public:
    BOOL CreateFrame() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "BenchFindFrame";
        ::RegisterClassA(&wc);
        if (!CreateEx(0, wc.lpszClassName, "bench_find", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600,
                      nullptr, nullptr))
            return FALSE;
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    bool m_bDone = false;
    NMBFVSEARCH m_result = {};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (pHdr->code == BFVN_SEARCHDONE) {
                m_result = *reinterpret_cast<const NMBFVSEARCH*>(lParam);
                m_bDone = true;
                return 1;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A visible window other than the frame that the frame owns: the progress box.
struct OwnedLook {
    HWND hOwner, hFound;
};
BOOL CALLBACK LookForOwned(HWND h, LPARAM lp) {
    OwnedLook* p = reinterpret_cast<OwnedLook*>(lp);
    if (::GetWindow(h, GW_OWNER) == p->hOwner && ::IsWindowVisible(h)) {
        p->hFound = h;
        return FALSE;
    }
    return TRUE;
}
HWND OwnedVisibleWindow(HWND hOwner) {
    OwnedLook look = {hOwner, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), LookForOwned, reinterpret_cast<LPARAM>(&look));
    return look.hFound;
}

bool BenchControl(const std::string& sparse) {
    BenchFrame frame;
    CBFViewCtrl ctrl;
    if (!frame.CreateFrame()) return false;
    RECT rc;
    frame.GetClientRect(&rc);
    if (!ctrl.Create(BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE, rc, &frame, 1)) return false;
    Pump();
    const size_t nEmpty = WorkingSet();
    if (!ctrl.OpenFile(CString(sparse.c_str()), 0, TRUE)) {
        printf("the control cannot open %s\n", sparse.c_str());
        return false;
    }
    ::UpdateWindow(ctrl.m_hWnd);
    Pump();
    const size_t nOpen = WorkingSet();

    FindQuery query;
    for (const char* p = kNeedleAnsi; *p; ++p) query.strText += static_cast<wchar_t>(*p);
    query.bMatchCase = true;
    const double t0 = Now();
    if (!ctrl.StartFind(query)) {
        printf("\nthrough the control: StartFind refused the find\n");
        return false;
    }
    size_t nPeak = nOpen;
    double tBox = -1;
    while (!frame.m_bDone) {
        Pump();
        nPeak = std::max(nPeak, WorkingSet());
        if (tBox < 0 && OwnedVisibleWindow(frame.m_hWnd)) tBox = Now() - t0;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    const double tAll = Now() - t0;
    const bool bFound = frame.m_result.outcome == SearchOutcome::Found &&
                        frame.m_result.nOffset == kSparseSize - static_cast<LONGLONG>(std::strlen(kNeedleAnsi));
    printf("\nthrough the control on a window: 8 GiB sparse file, match case on, %s in %.1f s (%.0f MiB/s)\n",
           bFound ? "found at the end" : "NOT found where it lies", tAll, 8192 / tAll);
    printf("%-44s %8.1f MiB\n", "working set, the empty control", nEmpty / 1048576.0);
    printf("%-44s %8.1f MiB\n", "working set, the file shown", nOpen / 1048576.0);
    const double grow = (static_cast<double>(nPeak) - static_cast<double>(nEmpty)) / 1048576.0;
    printf("%-44s %8.1f MiB  %+.1f MiB over the empty control (goal: within 8 MiB, two of the find's views: %s)\n",
           "working set, peak during the find", nPeak / 1048576.0, grow, grow <= 8.0 ? "met" : "NOT met");
    if (tBox < 0)
        printf("%-44s never seen\n", "progress box");
    else
        printf("%-44s %8.0f ms  (goal: within 300 ms: %s)\n", "progress box shown after StartFind", 1e3 * tBox,
               tBox <= 0.3 ? "met" : "NOT met");
    return bFound;
}

std::string BenchFolder() {
    char sz[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string dir(sz, n);
    dir.resize(dir.find_last_of("\\/") + 1);
    dir += "find-files";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

}  // namespace

int main() {
    const std::string dir = BenchFolder();
    const Encoding encodings[] = {Encoding::Ansi, Encoding::Utf8, Encoding::Utf16};
    std::string text[3], sparse[3];
    bool bOk = true;
    const double t0 = Now();
    int nMade = 0;
    for (Encoding e : encodings) {
        const int i = int(e);
        text[i] = dir + "\\text-1gib-" + kEncodingNames[i] + ".txt";
        sparse[i] = dir + "\\sparse-8gib-" + kEncodingNames[i] + ".bin";
        bool bMade = false;
        if (!MakeTextFile(text[i], e, &bMade) || !MakeSparseFile(sparse[i], e)) {
            printf("cannot make the files in %s\n", dir.c_str());
            return 1;
        }
        nMade += bMade;
    }
    printf("files in %s: %d text file(s) made, %.0f s\n", dir.c_str(), nMade, Now() - t0);
    printf("needle: \"%s\" (UTF-16 alike; UTF-8 \"Le Quokka \xC3\x89t\xC3\xA9 L\xC3\xA0\"), at each file's end;"
           " match case off looks for it as typed with its case turned over\n",
           kNeedleAnsi);
    for (Encoding e : encodings) bOk = BenchFile(text[int(e)], e, "1 GiB text", false) && bOk;
    for (Encoding e : encodings) bOk = BenchFile(sparse[int(e)], e, "8 GiB sparse", true) && bOk;
    PrintRows("search (whole file)", g_rows);
    printf("limit: one pass over the same bytes through CFileFindSource slices (SSE2 OR, 32 bytes a round)\n"
           "goal: within 1.5x of the limit with match case on (and for the line count), 2.5x with it off\n"
           "back: the same find backward, from the needle's start at the end to the top\n");
    PrintBackAgainstForward();
    PrintMemoryPieces();
    bOk = BenchControl(sparse[int(Encoding::Ansi)]) && bOk;
    return bOk ? 0 : 1;
}
