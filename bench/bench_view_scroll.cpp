// Scrolling figures for the line table over a sliding view: an 8 GiB sparse file (text at a
// few dozen places, zeros between, which ASCII shows as 2048-byte lines) and a 100 MiB file of
// text lines. Each jump is printed next to one plain 256 KiB ReadFile at the same offset, the
// least that any jump to an unread place has to pay.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "fileaccess/CFileWindow.h"
#include "framework/UniqueHandle.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/ViewSettings.h"

namespace {

using bench::Now;
using bench::WriteAt;

const LONGLONG kSparseSize = 8LL << 30;
const LONGLONG kTextSize = 100LL << 20;
const int kBlocks = 40;
const UINT kJumps = 20;
const int kMoves = 100000;
const DWORD kReadSize = 256 * 1024;

std::string TextLines(std::mt19937& rng, size_t nBytes) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\t.,;";
    std::string s;
    s.reserve(nBytes + 256);
    while (s.size() < nBytes) {
        const unsigned n = rng() % 120;
        for (unsigned i = 0; i < n; ++i) s += kChars[rng() % (sizeof kChars - 1)];
        s += (rng() % 4) ? "\r\n" : "\n";
    }
    s.resize(nBytes);
    return s;
}

bool MakeSparseFile(const std::string& path) {
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    LARGE_INTEGER li;
    li.QuadPart = kSparseSize;
    if (!::SetFilePointerEx(h.Get(), li, nullptr, FILE_BEGIN) || !::SetEndOfFile(h.Get())) return false;
    std::mt19937 rng(7);
    for (int i = 0; i < kBlocks; ++i) {
        const std::string block = TextLines(rng, 64 * 1024);
        // Evenly spread, the first at the start of the file and the last at its end.
        LONGLONG nOffset = (kSparseSize - static_cast<LONGLONG>(block.size())) / (kBlocks - 1) * i;
        if (i == kBlocks - 1) nOffset = kSparseSize - static_cast<LONGLONG>(block.size());
        if (!WriteAt(h.Get(), nOffset, block)) return false;
    }
    return true;
}

bool MakeTextFile(const std::string& path) {
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    std::mt19937 rng(11);
    for (LONGLONG nDone = 0; nDone < kTextSize; nDone += 1 << 20)
        if (!WriteAt(h.Get(), nDone, TextLines(rng, 1 << 20))) return false;
    return true;
}

class BenchWindow {
public:
    BenchWindow() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "BenchScrollWindow";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                                   0, 0, 600, 500, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~BenchWindow() {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
    HWND m_hWnd;
};

// One ReadFile of 256 KiB at the offset a jump to nPos goes to.
double ReadAt(HANDLE h, LONGLONG nOffset, std::vector<char>& buf) {
    const double t0 = Now();
    LARGE_INTEGER li;
    li.QuadPart = nOffset;
    DWORD dwDone = 0;
    ::SetFilePointerEx(h, li, nullptr, FILE_BEGIN);
    ::ReadFile(h, buf.data(), kReadSize, &dwDone, nullptr);
    return Now() - t0;
}

void Report(const char* what, const std::vector<double>& t) {
    double sum = 0, mx = 0;
    for (double x : t) {
        sum += x;
        mx = std::max(mx, x);
    }
    printf("  %-34s avg %9.3f ms   max %9.3f ms\n", what, 1e3 * sum / t.size(), 1e3 * mx);
}

bool Run(const char* title, const std::string& path, HWND hWnd) {
    printf("%s\n", title);
    CBFViewCtrl ctrl;
    ctrl.m_hWnd = hWnd;
    CFileWindow file;
    DWORD dwLargestView = 0;
    auto note = [&] { dwLargestView = std::max(dwLargestView, file.ViewLength()); };

    double t0 = Now();
    if (!file.Open(path.c_str())) {
        printf("  cannot open %s\n", path.c_str());
        return false;
    }
    ViewSettings settings;
    settings.SetMetrics(16, 0);
    CAsciiMode mode(&ctrl, &file, 0, &settings);
    mode.SetVisibleLines(30);
    mode.LoadLines(nullptr, 0, 0);
    mode.SetScrollRanges();
    mode.UpdateScrollPos();
    const double tOpen = Now() - t0;
    note();
    printf("  %-34s %9.3f ms   (%lld bytes, scroll range %u)\n", "open + first page", 1e3 * tOpen,
           file.FileSize(), mode.ScrollRange());

    ScopedHandle hRead(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::vector<char> buf(kReadSize);
    std::vector<double> tJump, tRead, tJumpAgain, tReadCold;
    auto offsetOf = [&](UINT nPos) {
        const LONGLONG n = static_cast<LONGLONG>(static_cast<double>(file.FileSize()) / mode.ScrollRange() * nPos);
        return std::min(n, file.FileSize() - kReadSize);
    };
    auto positionOf = [&](UINT i) {
        // Across the range, both halves, never the same place twice.
        return static_cast<UINT>((static_cast<ULONGLONG>(mode.ScrollRange()) * (2 * i + 1)) / (2 * kJumps));
    };
    // First visits: the pages are new to the system, whose first touch of a file page (a
    // sparse file's hole above all) costs far more than the jump itself. The cold ReadFile
    // reads an untouched place next to it, 1 MiB on.
    for (UINT i = 0; i < kJumps; ++i) {
        const UINT nPos = positionOf(i);
        tReadCold.push_back(ReadAt(hRead.Get(), std::min(offsetOf(nPos) + (1 << 20), file.FileSize() - kReadSize), buf));
        t0 = Now();
        mode.ScrollToThumb(nPos);
        mode.UpdateScrollPos();
        tJump.push_back(Now() - t0);
        note();
    }
    // Second visits: the same places with their pages cached, next to a ReadFile of them.
    for (UINT i = 0; i < kJumps; ++i) {
        const UINT nPos = positionOf(i);
        t0 = Now();
        mode.ScrollToThumb(nPos);
        mode.UpdateScrollPos();
        tJumpAgain.push_back(Now() - t0);
        tRead.push_back(ReadAt(hRead.Get(), offsetOf(nPos), buf));
    }
    Report("ScrollToThumb x20, first visits", tJump);
    Report("  limit: ReadFile 256 KiB, untouched", tReadCold);
    Report("ScrollToThumb x20, cached pages", tJumpAgain);
    Report("  limit: ReadFile 256 KiB, same places", tRead);

    t0 = Now();
    mode.ScrollToBottom();
    mode.UpdateScrollPos();
    const double tBottom = Now() - t0;
    note();
    tRead.assign(1, ReadAt(hRead.Get(), file.FileSize() - kReadSize, buf));
    printf("  %-34s %9.3f ms   (ReadFile 256 KiB at the end: %.3f ms)\n", "ScrollToBottom", 1e3 * tBottom,
           1e3 * tRead[0]);

    mode.ScrollToTop();
    for (int dir = 0; dir < 2; ++dir) {
        int nMoved = 0, nSlides = 0;
        double tMax = 0;
        LONGLONG nViewStart = file.ViewStart();
        t0 = Now();
        for (int i = 0; i < kMoves; ++i) {
            const double t1 = Now();
            const BOOL bMoved = dir == 0 ? mode.LineDown() : mode.LineUp();
            tMax = std::max(tMax, Now() - t1);
            if (bMoved) ++nMoved;
            if (file.ViewStart() != nViewStart) {
                ++nSlides;
                nViewStart = file.ViewStart();
                note();
            }
        }
        const double t = Now() - t0;
        printf("  %-34s total %7.1f ms   %6.3f us/line   max %.3f ms   (%d moved, %d slides)\n",
               dir == 0 ? "LineDown x100000" : "LineUp x100000", 1e3 * t, 1e6 * t / kMoves, 1e3 * tMax, nMoved,
               nSlides);
    }
    printf("  %-34s %9lu bytes\n", "largest mapped view", static_cast<unsigned long>(dwLargestView));
    return true;
}

void PrintPeakMemory() {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof pmc))
        printf("process peak: working set %.1f MiB, pagefile %.1f MiB\n", pmc.PeakWorkingSetSize / 1048576.0,
               pmc.PeakPagefileUsage / 1048576.0);
}

}  // namespace

int main() {
    char tmp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, tmp);
    const std::string dir = std::string(tmp) + "vortane-bench-scroll-" + std::to_string(::GetCurrentProcessId());
    if (!::CreateDirectoryA(dir.c_str(), nullptr)) {
        printf("cannot create %s\n", dir.c_str());
        return 1;
    }
    const std::string sparse = dir + "\\sparse-8gib.txt";
    const std::string text = dir + "\\text-100mib.txt";

    bool bOk = true;
    {
        BenchWindow wnd;
        double t0 = Now();
        bOk = MakeSparseFile(sparse) && MakeTextFile(text);
        printf("files made in %.0f ms\n", 1e3 * (Now() - t0));
        PrintPeakMemory();
        if (bOk) {
            bOk = Run("8 GiB sparse file, text at 40 places", sparse, wnd.m_hWnd) && bOk;
            PrintPeakMemory();
            bOk = Run("100 MiB of text lines", text, wnd.m_hWnd) && bOk;
            PrintPeakMemory();
        }
    }
    ::DeleteFileA(sparse.c_str());
    ::DeleteFileA(text.c_str());
    ::RemoveDirectoryA(dir.c_str());
    return bOk ? 0 : 1;
}
