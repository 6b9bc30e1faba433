// The viewer control in a real window: painting, scrolling, a mouse drag, copying and saving
// the selection, and the working set over files of 1 MiB to 8 GiB. Each figure stands next to
// a limit measured in the same run: the least that the same visible work costs without the
// control (the rows' text drawn into a memory DC plus one BitBlt, one memcpy plus the
// clipboard, a plain 64 KiB ReadFile/WriteFile copy). A second table splits a paint and a move
// into their pieces, to show what a figure far from its limit is made of.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "fileaccess/CFileWindow.h"
#include "framework/CDC.h"
#include "framework/CWinApp.h"
#include "framework/UniqueHandle.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/modes/CViewMode.h"
#include "viewer/modes/TypeDetection.h"

namespace {

using bench::Now;
using bench::WorkingSet;
using bench::WriteAt;

CWinApp g_app("bench_viewer");

const LONGLONG kMiB = 1LL << 20;
const LONGLONG kBigSize = 1LL << 30;
const LONGLONG kHugeSize = 8LL << 30;
const LONGLONG kTextHead = 64 * kMiB;  // text at the start of the big file; the rest is a hole
const LONGLONG kClipSize = 9 * kMiB;
const LONGLONG kSaveSize = 50 * kMiB;
const int kSteps = 1000;
const int kClientWidth = 800, kClientHeight = 600;

std::string TextLines(std::mt19937& rng, size_t nBytes) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;";
    std::string s;
    s.reserve(nBytes + 256);
    while (s.size() < nBytes) {
        const unsigned n = 20 + rng() % 100;
        for (unsigned i = 0; i < n; ++i) s += kChars[rng() % (sizeof kChars - 1)];
        s += "\r\n";
    }
    s.resize(nBytes);
    return s;
}

// A sparse file of nSize bytes, all a hole, open for writing; none when it cannot be made.
ScopedHandle MakeHole(const std::string& path, LONGLONG nSize) {
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return h;
    DWORD dw = 0;
    ::DeviceIoControl(h.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &dw, nullptr);
    LARGE_INTEGER li;
    li.QuadPart = nSize;
    if (!::SetFilePointerEx(h.Get(), li, nullptr, FILE_BEGIN) || !::SetEndOfFile(h.Get())) h.Reset();
    return h;
}

// nSize bytes: text lines over the first nText bytes and the last MiB, a hole between.
bool MakeFile(const std::string& path, LONGLONG nSize, LONGLONG nText, unsigned seed) {
    ScopedHandle h = MakeHole(path, nSize);
    if (!h) return false;
    std::mt19937 rng(seed);
    for (LONGLONG n = 0; n < nText; n += kMiB)
        if (!WriteAt(h.Get(), n, TextLines(rng, static_cast<size_t>(std::min(kMiB, nText - n))))) return false;
    if (nSize > nText && !WriteAt(h.Get(), nSize - kMiB, TextLines(rng, kMiB))) return false;
    return true;
}

// Paragraphs written one per line, as readmes are today: 200 to 1,500 bytes of words.
std::string ParagraphLines(std::mt19937& rng, size_t nBytes) {
    std::string s;
    s.reserve(nBytes + 2048);
    while (s.size() < nBytes) {
        const size_t nLine = 200 + rng() % 1300, nStart = s.size();
        while (s.size() - nStart < nLine) {
            const unsigned n = 2 + rng() % 8;
            for (unsigned i = 0; i < n; ++i) s += static_cast<char>('a' + rng() % 26);
            s += ' ';
        }
        s += "\r\n";
    }
    s.resize(nBytes);
    return s;
}

// 8 GiB of paragraphs where a reader goes: the first MiBs, the middle, the last MiB.
bool MakeParagraphFile(const std::string& path) {
    ScopedHandle h = MakeHole(path, kHugeSize);
    if (!h) return false;
    std::mt19937 rng(7);
    for (LONGLONG n : {0LL, kMiB, 2 * kMiB, 3 * kMiB, kHugeSize / 2 - 2 * kMiB, kHugeSize / 2 - kMiB, kHugeSize / 2,
                       kHugeSize / 2 + kMiB, kHugeSize - kMiB})
        if (!WriteAt(h.Get(), n, ParagraphLines(rng, static_cast<size_t>(kMiB)))) return false;
    return true;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    return h && WriteAt(h.Get(), 0, bytes);
}

// The same rows five ways: 8-bit text, UTF-8 with an accented letter in every word, UTF-16
// of as many ideographs as the 8-bit rows have characters, DOS 437 with a box-drawing block for
// every e, and Shift-JIS with a kanji for every character.
struct ScriptFiles {
    std::string ascii, utf8, cjk, dos, sjis;
};
bool MakeScriptFiles(const std::string& dir, ScriptFiles* pFiles) {
    std::mt19937 rng(5);
    std::string ascii = TextLines(rng, 256 * 1024), utf8 = "\xEF\xBB\xBF", cjk = "\xFF\xFE", dos, sjis;
    for (char c : ascii) {
        if (c == 'e') utf8 += "\xC3\xA9";
        else utf8 += c;
        dos += c == 'e' ? '\xDB' : c;
        if (c == '\r' || c == '\n') sjis += c;
        else sjis += "\x8A\xBF";
        const unsigned u = c == '\r' || c == '\n' ? static_cast<unsigned char>(c) : 0x4E00 + static_cast<unsigned char>(c);
        cjk += static_cast<char>(u & 0xFF);
        cjk += static_cast<char>(u >> 8);
    }
    pFiles->ascii = dir + "\\rows-ascii.txt";
    pFiles->utf8 = dir + "\\rows-utf8.txt";
    pFiles->cjk = dir + "\\rows-cjk.txt";
    pFiles->dos = dir + "\\rows-dos.nfo";
    pFiles->sjis = dir + "\\rows-sjis.txt";
    return WriteWhole(pFiles->ascii, ascii) && WriteWhole(pFiles->utf8, utf8) && WriteWhole(pFiles->cjk, cjk) &&
           WriteWhole(pFiles->dos, dos) && WriteWhole(pFiles->sjis, sjis);
}

// The control's parent: a plain top-level window whose client area the control fills.
class BenchFrame : public CWnd {
public:
    BOOL CreateFrame() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "BenchViewerFrame";
        ::RegisterClassA(&wc);
        RECT rc = {0, 0, kClientWidth, kClientHeight};
        ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
        if (!CreateEx(0, wc.lpszClassName, "bench_viewer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                      rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr))
            return FALSE;
        ShowWindow(SW_SHOW);
        return TRUE;
    }
};

void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void Repaint(CBFViewCtrl& ctrl) {
    ::InvalidateRect(ctrl.m_hWnd, nullptr, FALSE);
    ::UpdateWindow(ctrl.m_hWnd);
}

// The least a paint of the rows shown has to do: their text into a memory DC of the client's
// size, in the control's font, and one BitBlt of the client area to the window.
class PaintLimit {
public:
    explicit PaintLimit(CBFViewCtrl& ctrl) : m_ctrl(ctrl) {
        ::GetClientRect(ctrl.m_hWnd, &m_rc);
        m_hWndDC = ::GetDC(ctrl.m_hWnd);
        m_hMemDC = ::CreateCompatibleDC(m_hWndDC);
        m_hBitmap = ::CreateCompatibleBitmap(m_hWndDC, m_rc.right, m_rc.bottom);
        m_hOldBitmap = ::SelectObject(m_hMemDC, m_hBitmap);
        m_hOldFont = ::SelectObject(m_hMemDC, ctrl.m_font.GetSafeHandle());
    }
    ~PaintLimit() {
        ::SelectObject(m_hMemDC, m_hOldFont);
        ::SelectObject(m_hMemDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hMemDC);
        ::ReleaseDC(m_ctrl.m_hWnd, m_hWndDC);
    }
    PaintLimit(const PaintLimit&) = delete;
    PaintLimit& operator=(const PaintLimit&) = delete;

    // Draws the rows the display mode shows now; the time it took.
    double Run() {
        const CViewMode* pMode = m_ctrl.m_pMode;
        const double t0 = Now();
        const int nHeight = static_cast<int>(pMode->LineHeight());
        UINT nRow = pMode->TopLine();
        for (UINT i = 0; i < pMode->VisibleLines() && nRow + i <= pMode->LastLine() && nRow + i < MAX_LINES; ++i) {
            const LINEINFO& line = pMode->Row(nRow + i);
            if (line.pStart)
                ::TextOutA(m_hMemDC, 0, static_cast<int>(i) * nHeight, reinterpret_cast<const char*>(line.pStart),
                           static_cast<int>(line.nLength));
        }
        ::BitBlt(m_hWndDC, 0, 0, m_rc.right, m_rc.bottom, m_hMemDC, 0, 0, SRCCOPY);
        ::GdiFlush();
        return Now() - t0;
    }

private:
    CBFViewCtrl& m_ctrl;
    RECT m_rc;
    HDC m_hWndDC, m_hMemDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap, m_hOldFont;
};

struct Row {
    std::string what;
    double t, limit;
    std::string note;
};
std::vector<Row> g_rows;

void AddRow(const std::string& what, double t, double limit, const std::string& note = "") {
    g_rows.push_back({what, t, limit, note});
}

void PrintRows() {
    printf("%-44s %11s %11s %7s\n", "operation", "control", "limit", "ratio");
    for (const Row& r : g_rows)
        printf("%-44s %8.3f ms %8.3f ms %6.2fx  %s\n", r.what.c_str(), 1e3 * r.t, 1e3 * r.limit, r.t / r.limit,
               r.note.c_str());
}

bool Select(CBFViewCtrl& ctrl, LONGLONG nStart, LONGLONG nEnd) {
    ULARGE_INTEGER s, e;
    s.QuadPart = static_cast<ULONGLONG>(nStart);
    e.QuadPart = static_cast<ULONGLONG>(nEnd);
    return ctrl.SetSelection(s.LowPart, static_cast<LONG>(s.HighPart), e.LowPart, static_cast<LONG>(e.HighPart)) !=
           FALSE;
}

// Paint, LineDown and drag over the 1 GiB file.
bool BenchPaint(CBFViewCtrl& ctrl, const std::string& big) {
    if (!ctrl.OpenFile(CString(big.c_str()), 0, TRUE)) {
        printf("cannot open %s\n", big.c_str());
        return false;
    }
    Pump();
    ::UpdateWindow(ctrl.m_hWnd);
    PaintLimit limit(ctrl);

    // One full paint: the best of many, both sides warmed up.
    double tPaint = 1e9, tLimit = 1e9;
    for (int i = 0; i < 200; ++i) {
        double t0 = Now();
        Repaint(ctrl);
        ::GdiFlush();
        tPaint = std::min(tPaint, Now() - t0);
        tLimit = std::min(tLimit, limit.Run());
    }
    char note[192];
    snprintf(note, sizeof note, "(%u rows, %dx%d client)", ctrl.m_pMode->VisibleLines(), kClientWidth,
             kClientHeight);
    AddRow("full paint (best of 200)", tPaint, tLimit, note);

    // LineDown + paint, 1,000 times; the limit draws each step's rows.
    const LONGLONG nTopBefore = ctrl.m_pMode->DataToPos(ctrl.m_pMode->Row(ctrl.m_pMode->TopLine()).pStart);
    double tLines = 0, tLinesLimit = 0;
    int nBarMoves = 0;
    for (int i = 0; i < kSteps; ++i) {
        const int nBarBefore = ::GetScrollPos(ctrl.m_hWnd, SB_VERT);
        double t0 = Now();
        ctrl.LineDown();
        ::UpdateWindow(ctrl.m_hWnd);
        ::GdiFlush();
        tLines += Now() - t0;
        tLinesLimit += limit.Run();
        if (::GetScrollPos(ctrl.m_hWnd, SB_VERT) != nBarBefore) ++nBarMoves;
    }
    const LONGLONG nTopAfter = ctrl.m_pMode->DataToPos(ctrl.m_pMode->Row(ctrl.m_pMode->TopLine()).pStart);
    snprintf(note, sizeof note, "(limit: 1,000 paint limits; top row moved %lld bytes, scroll box %d times)",
             nTopAfter - nTopBefore, nBarMoves);
    AddRow("1,000 x (LineDown + paint)", tLines, tLinesLimit, note);

    // A drag: press, 1,000 moves with capture, each repainted, release.
    ctrl.ScrollToTop();
    ::UpdateWindow(ctrl.m_hWnd);
    const int x0 = 10, y0 = 10;
    double tDrag = 0, tDragLimit = 0;
    double t0 = Now();
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
    ::UpdateWindow(ctrl.m_hWnd);
    tDrag += Now() - t0;
    const bool bCaptured = ::GetCapture() == ctrl.m_hWnd;
    for (int i = 1; i <= kSteps; ++i) {
        // Down and right across the client area, then back, so the selection grows and shrinks.
        const int k = i <= kSteps / 2 ? i : kSteps - i;
        const int x = x0 + k * (kClientWidth - 40) / (kSteps / 2);
        const int y = y0 + k * (kClientHeight - 40) / (kSteps / 2);
        t0 = Now();
        ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        ::UpdateWindow(ctrl.m_hWnd);
        ::GdiFlush();
        tDrag += Now() - t0;
        tDragLimit += limit.Run();
    }
    t0 = Now();
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x0 + 400, y0 + 300));
    ::UpdateWindow(ctrl.m_hWnd);
    tDrag += Now() - t0;
    const bool bSelected = bCaptured && ::GetCapture() == nullptr && ctrl.m_pMode->HasSelection();
    AddRow("drag: 1,000 x (WM_MOUSEMOVE + paint)", tDrag, tDragLimit,
           bSelected ? "(limit: 1,000 paint limits)" : "(no capture or no selection: WRONG)");
    return true;
}

// Word wrap against the same operation with wrap off, over 8 GiB of paragraph lines.
struct WrapTimes {
    double tPaint, tLines, tJump, tResize;
    LONGLONG nJumpTop;
};

WrapTimes TimeWrapped(CBFViewCtrl& ctrl, CWnd& frame, bool bWrap) {
    WrapTimes w = {};
    ctrl.SetWordWrap(bWrap ? TRUE : FALSE);
    ctrl.ScrollToTop();
    Pump();
    ::UpdateWindow(ctrl.m_hWnd);
    w.tPaint = 1e9;
    for (int i = 0; i < 200; ++i) {
        const double t0 = Now();
        Repaint(ctrl);
        ::GdiFlush();
        w.tPaint = std::min(w.tPaint, Now() - t0);
    }
    const double t0 = Now();
    for (int i = 0; i < kSteps; ++i) {
        ctrl.LineDown();
        ::UpdateWindow(ctrl.m_hWnd);
        ::GdiFlush();
    }
    w.tLines = Now() - t0;
    // The middle of the file, a fresh slide each time: from the top, then to 50%.
    CViewMode* pMode = ctrl.m_pMode;
    w.tJump = 1e9;
    for (int i = 0; i < 50; ++i) {
        ctrl.ScrollToTop();
        const double t1 = Now();
        pMode->ScrollToThumb(pMode->ScrollRange() / 2);
        w.tJump = std::min(w.tJump, Now() - t1);
    }
    w.nJumpTop = ctrl.GetTopOffset();
    // A window full of rows resized narrower and back, each size painted.
    RECT rc = {};
    frame.GetClientRect(&rc);
    w.tResize = 1e9;
    for (int i = 0; i < 50; ++i) {
        const int cx = i % 2 ? rc.right : rc.right * 3 / 4;
        const double t1 = Now();
        ::SetWindowPos(ctrl.m_hWnd, nullptr, 0, 0, cx, rc.bottom, SWP_NOMOVE | SWP_NOZORDER);
        ::UpdateWindow(ctrl.m_hWnd);
        ::GdiFlush();
        w.tResize = std::min(w.tResize, Now() - t1);
    }
    ::SetWindowPos(ctrl.m_hWnd, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOMOVE | SWP_NOZORDER);
    ctrl.SetWordWrap(FALSE);
    return w;
}

bool BenchWrap(CBFViewCtrl& ctrl, CWnd& frame, const std::string& paragraphs) {
    if (!ctrl.OpenFile(CString(paragraphs.c_str()), 0, TRUE)) return false;
    const WrapTimes off = TimeWrapped(ctrl, frame, false);
    const WrapTimes on = TimeWrapped(ctrl, frame, true);
    char note[160];
    AddRow("wrap on: full paint (best of 200)", on.tPaint, off.tPaint, "(limit: the same with wrap off)");
    AddRow("wrap on: 1,000 x (LineDown + paint)", on.tLines, off.tLines, "(limit: the same with wrap off)");
    snprintf(note, sizeof note, "(limit: the same with wrap off, %.3f ms; goal under 1 ms; top at %lld)",
             1e3 * off.tJump, on.nJumpTop);
    AddRow("wrap on: jump to 50% of 8 GiB (best of 50)", on.tJump, off.tJump, note);
    AddRow("wrap on: resize a full window + paint (best of 50)", on.tResize, off.tResize,
           "(limit: the same with wrap off)");
    return on.nJumpTop >= kHugeSize / 2 - 2 * kMiB && on.nJumpTop < kHugeSize / 2 + 2 * kMiB;
}

double BestPaint(CBFViewCtrl& ctrl, int nRuns) {
    double t = 1e9;
    for (int i = 0; i < nRuns; ++i) {
        const double t0 = Now();
        Repaint(ctrl);
        ::GdiFlush();
        t = std::min(t, Now() - t0);
    }
    return t;
}

// UTF-8, UTF-16 ideographs, DOS 437 and Shift-JIS painted against the 8-bit paint of the
// same rows.
bool BenchScripts(CBFViewCtrl& ctrl, const ScriptFiles& files) {
    double tAscii = 0;
    const struct {
        const char* first;
        const std::string* second;
        short nType;
    } kinds[] = {{"full paint, 8-bit rows", &files.ascii, 0},
                 {"full paint, UTF-8 rows", &files.utf8, 0},
                 {"full paint, UTF-16 ideographs", &files.cjk, 0},
                 {"full paint, DOS 437 rows", &files.dos, 0},
                 {"full paint, Shift-JIS kanji", &files.sjis, DISPLAY_SHIFTJIS}};
    for (const auto& k : kinds) {
        if (!ctrl.OpenFile(CString(k.second->c_str()), k.nType, TRUE)) return false;
        Pump();
        ::UpdateWindow(ctrl.m_hWnd);
        const double t = BestPaint(ctrl, 200);
        if (k.second == &files.ascii) {
            tAscii = t;
            continue;
        }
        char note[128];
        snprintf(note, sizeof note, "(limit: the 8-bit paint of the same rows; mode %s)",
                 static_cast<const char*>(ctrl.m_pMode->GetName()));
        AddRow(k.first, t, tAscii, note);
    }
    return true;
}

// The rules of detection on the first view of the 1 GiB file (its first 256 KiB are text,
// all of which the UTF-8 test reads).
bool BenchDetection(CBFViewCtrl& ctrl, const std::string& big) {
    if (!ctrl.OpenFile(CString(big.c_str()), 0, TRUE)) return false;
    const CFileWindow& f = ctrl.m_file;
    double t = 1e9;
    DetectedType found = {};
    for (int i = 0; i < 50; ++i) {
        const double t0 = Now();
        found = TypeDetection::Detect(f.View(), f.ViewLength(), false, 0, TypeDetection::ExtensionOf(big.c_str()));
        t = std::min(t, Now() - t0);
    }
    char note[128];
    snprintf(note, sizeof note, "(limit: the goal of 1 ms; %lu bytes read, type %d)", static_cast<unsigned long>(f.ViewLength()), found.nType);
    AddRow("type detection, 1 GiB file (best of 50)", t, 1e-3, note);
    return found.nType == DISPLAY_ASCII;
}

// A window whose WM_PAINT copies this memory DC into its client area, or does nothing else
// than begin and end painting when there is none.
HDC g_hPlainSource = nullptr;
LRESULT CALLBACK PlainPaintProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (g_hPlainSource) {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::BitBlt(hdc, 0, 0, rc.right, rc.bottom, g_hPlainSource, 0, 0, SRCCOPY);
    }
    ::EndPaint(hWnd, &ps);
    return 0;
}

// Where a paint and a move go, piece by piece, on the rows shown now: the average of 200.
void PrintBreakdown(CBFViewCtrl& ctrl, CWnd& frame) {
    auto average = [](auto fn) {
        const int n = 200;
        const double t0 = Now();
        for (int i = 0; i < n; ++i) fn(i);
        ::GdiFlush();
        return (Now() - t0) / n;
    };
    RECT rc;
    ::GetClientRect(ctrl.m_hWnd, &rc);
    HDC hWndDC = ::GetDC(ctrl.m_hWnd);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hWndDC, rc.right, rc.bottom);
    HGDIOBJ hOldBitmap = ::SelectObject(mem.m_hDC, hBitmap);
    HGDIOBJ hOldFont = ::SelectObject(mem.m_hDC, ctrl.m_font.GetSafeHandle());
    CViewMode* pMode = ctrl.m_pMode;

    const double tPaint = average([&](int) { Repaint(ctrl); });
    const double tDraw = average([&](int) { pMode->Draw(&mem, 0); });
    // The control's own share: the same paint with nothing to draw (it paints the background
    // alone while it has no display mode). The mode is put back before any other message.
    ctrl.m_pMode = nullptr;
    const double tBackground = average([&](int) { Repaint(ctrl); });
    ctrl.m_pMode = pMode;
    // A new bitmap's pixels are fresh memory: the first fill of each one touches every page.
    const double tOffscreen = average([&](int) {
        HDC h = ::CreateCompatibleDC(hWndDC);
        HBITMAP b = ::CreateCompatibleBitmap(hWndDC, rc.right, rc.bottom);
        HGDIOBJ o = ::SelectObject(h, b);
        ::SelectObject(h, o);
        ::DeleteObject(b);
        ::DeleteDC(h);
    });
    const double tOffscreenFilled = average([&](int) {
        HDC h = ::CreateCompatibleDC(hWndDC);
        HBITMAP b = ::CreateCompatibleBitmap(hWndDC, rc.right, rc.bottom);
        HGDIOBJ o = ::SelectObject(h, b);
        ::PatBlt(h, 0, 0, rc.right, rc.bottom, WHITENESS);
        ::SelectObject(h, o);
        ::DeleteObject(b);
        ::DeleteDC(h);
    });
    const double tFill = average([&](int) { ::PatBlt(mem.m_hDC, 0, 0, rc.right, rc.bottom, WHITENESS); });
    // The system's share: a window of the same size and styles whose WM_PAINT only begins
    // and ends painting, then one that also copies a client-sized bitmap in.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &PlainPaintProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchPlainPaint";
    ::RegisterClassA(&wc);
    RECT rcWnd;
    ::GetWindowRect(ctrl.m_hWnd, &rcWnd);
    HWND hPlain = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL,
                                    0, 0, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top, frame.m_hWnd, nullptr,
                                    nullptr, nullptr);
    ::UpdateWindow(hPlain);
    auto plainPaint = [&](int) {
        ::InvalidateRect(hPlain, nullptr, FALSE);
        ::UpdateWindow(hPlain);
    };
    const double tEmptyPaint = average(plainPaint);
    g_hPlainSource = mem.m_hDC;
    const double tBlitPaint = average(plainPaint);
    g_hPlainSource = nullptr;
    ::DestroyWindow(hPlain);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    ::GetScrollInfo(ctrl.m_hWnd, SB_VERT, &si);
    const int nPos = si.nPos;
    const double tBarRedraw = average([&](int i) { ::SetScrollPos(ctrl.m_hWnd, SB_VERT, nPos + (i & 1), TRUE); });
    const double tBarQuiet = average([&](int i) { ::SetScrollPos(ctrl.m_hWnd, SB_VERT, nPos + (i & 1), FALSE); });
    const double tBarSame = average([&](int) { ::SetScrollPos(ctrl.m_hWnd, SB_VERT, nPos, TRUE); });
    ::SetScrollPos(ctrl.m_hWnd, SB_VERT, nPos, TRUE);

    ::SelectObject(mem.m_hDC, hOldFont);
    ::SelectObject(mem.m_hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::ReleaseDC(ctrl.m_hWnd, hWndDC);

    printf("\n%-44s %11s\n", "where the time goes (average of 200)", "");
    printf("%-44s %8.3f ms\n", "full paint of the control", 1e3 * tPaint);
    printf("%-44s %8.3f ms\n", "  display mode's Draw into a memory DC", 1e3 * tDraw);
    printf("%-44s %8.3f ms\n", "  the paint with nothing to draw", 1e3 * tBackground);
    printf("%-44s %8.3f ms\n", "  off-screen DC + bitmap made and deleted", 1e3 * tOffscreen);
    printf("%-44s %8.3f ms\n", "  the same, its bitmap filled once", 1e3 * tOffscreenFilled);
    printf("%-44s %8.3f ms\n", "  one fill of a bitmap kept between paints", 1e3 * tFill);
    printf("%-44s %8.3f ms\n", "  empty paint of a plain window, same size", 1e3 * tEmptyPaint);
    printf("%-44s %8.3f ms\n", "  the same with one BitBlt of the client", 1e3 * tBlitPaint);
    printf("%-44s %8.3f ms\n", "scroll box moved, redrawn (after every move)", 1e3 * tBarRedraw);
    printf("%-44s %8.3f ms\n", "scroll box moved, not redrawn", 1e3 * tBarQuiet);
    printf("%-44s %8.3f ms\n", "scroll box set where it is, redrawn", 1e3 * tBarSame);
}

bool ClipboardText(size_t* pn) {
    if (!::OpenClipboard(nullptr)) return false;
    bool bOk = false;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            *pn = strlen(p);
            bOk = true;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return bOk;
}

void SetCtrlDown(bool bDown) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = bDown ? 0x80 : 0;
    keys[VK_LCONTROL] = bDown ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// The clipboard's own cost for nBytes of text: one memcpy into global memory and the system's
// SetClipboardData.
double ClipboardLimit(HWND hWnd, const std::vector<char>& bytes) {
    const double t0 = Now();
    if (!::OpenClipboard(hWnd)) return 0;
    ::EmptyClipboard();
    ScopedGlobal hMem(::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1));
    if (char* p = static_cast<char*>(::GlobalLock(hMem.Get()))) {
        memcpy(p, bytes.data(), bytes.size());
        p[bytes.size()] = 0;
        ::GlobalUnlock(hMem.Get());
        if (::SetClipboardData(CF_TEXT, hMem.Get())) hMem.Release();
    }
    ::CloseClipboard();
    return Now() - t0;
}

bool BenchClipboard(CBFViewCtrl& ctrl, const std::string& text) {
    if (!ctrl.OpenFile(CString(text.c_str()), 0, TRUE)) {
        printf("cannot open %s\n", text.c_str());
        return false;
    }
    ::UpdateWindow(ctrl.m_hWnd);
    std::vector<char> bytes(static_cast<size_t>(kClipSize));
    {
        ScopedHandle h(::CreateFileA(text.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        DWORD dw = 0;
        if (!h || !::ReadFile(h.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &dw, nullptr) ||
            dw != bytes.size())
            return false;
    }
    PaintLimit paint(ctrl);
    double tA = 1e9, tC = 1e9, tLimit = 1e9, tPaintLimit = 1e9;
    size_t nOnClipboard = 0;
    for (int rep = 0; rep < 5; ++rep) {
        Select(ctrl, 0, 1);
        ::UpdateWindow(ctrl.m_hWnd);
        SetCtrlDown(true);
        double t0 = Now();
        ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, 'A', 1);
        ::UpdateWindow(ctrl.m_hWnd);
        tA = std::min(tA, Now() - t0);
        if (::OpenClipboard(ctrl.m_hWnd)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        t0 = Now();
        ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, 'C', 1);
        tC = std::min(tC, Now() - t0);
        SetCtrlDown(false);
        nOnClipboard = 0;
        ClipboardText(&nOnClipboard);
        tLimit = std::min(tLimit, ClipboardLimit(ctrl.m_hWnd, bytes));
        tPaintLimit = std::min(tPaintLimit, paint.Run());
    }
    char note[192];
    snprintf(note, sizeof note, "(limit: memcpy + SetClipboardData; %zu bytes on the clipboard%s)", nOnClipboard,
             nOnClipboard == bytes.size() ? "" : ", WRONG");
    AddRow("Ctrl+A + paint, 9 MiB file", tA, tPaintLimit, "(limit: one paint limit)");
    AddRow("Ctrl+C, 9 MiB selection (best of 5)", tC, tLimit, note);
    return nOnClipboard == bytes.size();
}

// A plain copy of nCount bytes at nOffset: 64 KiB ReadFile/WriteFile, as the save's own flags.
double PlainCopy(const std::string& from, const std::string& to, LONGLONG nOffset, LONGLONG nCount) {
    const double t0 = Now();
    ScopedHandle out(::CreateFileA(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    ScopedHandle in(::CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!out || !in) return 0;
    LARGE_INTEGER li;
    li.QuadPart = nOffset;
    ::SetFilePointerEx(in.Get(), li, nullptr, FILE_BEGIN);
    std::vector<char> buf(64 * 1024);
    while (nCount > 0) {
        DWORD dwRead = 0, dwWritten = 0;
        const DWORD n = static_cast<DWORD>(std::min<LONGLONG>(nCount, static_cast<LONGLONG>(buf.size())));
        if (!::ReadFile(in.Get(), buf.data(), n, &dwRead, nullptr) || dwRead == 0) break;
        if (!::WriteFile(out.Get(), buf.data(), dwRead, &dwWritten, nullptr) || dwWritten != dwRead) break;
        nCount -= dwRead;
    }
    return Now() - t0;
}

LONGLONG FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA fa;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa)) return -1;
    return (static_cast<LONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
}

bool BenchSave(CBFViewCtrl& ctrl, const std::string& big, const std::string& dir) {
    if (!ctrl.OpenFile(CString(big.c_str()), 0, TRUE)) return false;
    const LONGLONG nOffset = 4 * kMiB;  // inside the text part, outside the first view
    if (!Select(ctrl, nOffset, nOffset + kSaveSize)) {
        printf("the 50 MiB selection was refused\n");
        return false;
    }
    const std::string target = dir + "\\saved.txt", plain = dir + "\\plain.txt";
    // Alternating which goes first, each into a fresh file: the system's write-back of the
    // previous copy lands on either side alike.
    double tSave = 1e9, tLimit = 1e9;
    bool bOk = true;
    for (int rep = 0; rep < 8; ++rep) {
        auto save = [&] {
            ::DeleteFileA(target.c_str());
            const double t0 = Now();
            bOk = ctrl.m_pMode->SaveSelection(target.c_str()) && bOk;
            tSave = std::min(tSave, Now() - t0);
        };
        auto copy = [&] {
            ::DeleteFileA(plain.c_str());
            tLimit = std::min(tLimit, PlainCopy(big, plain, nOffset, kSaveSize));
        };
        if (rep & 1) {
            save();
            copy();
        } else {
            copy();
            save();
        }
    }
    bOk = bOk && FileSize(target) == kSaveSize && FileSize(plain) == kSaveSize;
    AddRow("save a 50 MiB selection (best of 8)", tSave, tLimit, bOk ? "(limit: plain 64 KiB copy)" : "(WRONG size)");
    ::DeleteFileA(target.c_str());
    ::DeleteFileA(plain.c_str());
    return bOk;
}

// Opens the file, paints, jumps across it and pages; the working set afterwards.
size_t OpenAndScroll(CBFViewCtrl& ctrl, const std::string& path) {
    if (!ctrl.OpenFile(CString(path.c_str()), 0, TRUE)) return 0;
    ::UpdateWindow(ctrl.m_hWnd);
    CViewMode* pMode = ctrl.m_pMode;
    for (UINT i = 0; i <= 20; ++i) {
        pMode->ScrollToThumb(static_cast<UINT>(static_cast<ULONGLONG>(pMode->ScrollRange()) * i / 20));
        Repaint(ctrl);
        for (int j = 0; j < 10; ++j) {
            ctrl.PageDown();
            ::UpdateWindow(ctrl.m_hWnd);
        }
    }
    ctrl.ScrollToBottom();
    ::UpdateWindow(ctrl.m_hWnd);
    ctrl.ScrollToTop();
    ::UpdateWindow(ctrl.m_hWnd);
    return WorkingSet();
}

}  // namespace

int main() {
    char tmp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, tmp);
    const std::string dir = std::string(tmp) + "vortane-bench-viewer-" + std::to_string(::GetCurrentProcessId());
    if (!::CreateDirectoryA(dir.c_str(), nullptr)) {
        printf("cannot create %s\n", dir.c_str());
        return 1;
    }
    const std::string small = dir + "\\text-1mib.txt", clip = dir + "\\text-9mib.txt",
                      big = dir + "\\sparse-1gib.txt", huge = dir + "\\sparse-8gib.txt",
                      paragraphs = dir + "\\paragraphs-8gib.txt";
    ScriptFiles scripts;
    bool bOk = MakeScriptFiles(dir, &scripts);
    {
        double t0 = Now();
        bOk = bOk && MakeFile(small, kMiB, kMiB, 1) && MakeFile(clip, kClipSize, kClipSize, 2) &&
              MakeFile(big, kBigSize, kTextHead, 3) && MakeFile(huge, kHugeSize, 4 * kMiB, 4) &&
              MakeParagraphFile(paragraphs);
        printf("files made in %.0f ms (1 GiB file: text over its first %lld MiB and its last MiB)\n",
               1e3 * (Now() - t0), kTextHead / kMiB);
        BenchFrame frame;
        CBFViewCtrl ctrl;
        // Whatever a user chose last: the figures are of the unwrapped view unless a row says.
        ctrl.SetWordWrap(FALSE);
        RECT rc = {0, 0, kClientWidth, kClientHeight};
        bOk = bOk && frame.CreateFrame();
        if (bOk) {
            frame.GetClientRect(&rc);
            bOk = ctrl.Create(BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE, rc, &frame, 1) != FALSE;
        }
        if (bOk) {
            Pump();
            // First, while nothing else has grown the process.
            const size_t nBase = WorkingSet();
            std::vector<std::pair<const char*, size_t>> sets;
            const std::pair<const char*, const std::string*> files[] = {
                {"1 MiB text file", &small}, {"1 GiB file (64 MiB text, hole)", &big}, {"8 GiB sparse file", &huge}};
            for (const auto& f : files) {
                sets.emplace_back(f.first, OpenAndScroll(ctrl, *f.second));
                if (sets.back().second == 0) bOk = false;
            }

            bOk = BenchPaint(ctrl, big) && bOk;
            bOk = BenchScripts(ctrl, scripts) && bOk;
            bOk = BenchDetection(ctrl, big) && bOk;
            bOk = BenchClipboard(ctrl, clip) && bOk;
            bOk = BenchSave(ctrl, big, dir) && bOk;
            bOk = BenchWrap(ctrl, frame, paragraphs) && bOk;
            PrintRows();
            if (ctrl.OpenFile(CString(big.c_str()), 0, TRUE)) PrintBreakdown(ctrl, frame);

            printf("\n%-44s %11s %12s\n", "working set after open + scroll", "total", "growth");
            printf("%-44s %7.1f MiB\n", "control made, no file", nBase / 1048576.0);
            for (const auto& w : sets)
                printf("%-44s %7.1f MiB %+8.1f MiB\n", w.first, w.second / 1048576.0,
                       (static_cast<double>(w.second) - static_cast<double>(nBase)) / 1048576.0);
        }
    }
    printf("goals: paint within 2x of its limit, UTF-8 and UTF-16 paints within 1.5x of the 8-bit one, detection\n"
           "under 1 ms, save within 1.2x, clipboard copy within 2x; wrap on within 1.2x of wrap off, its\n"
           "jump under 1 ms; working set flat\n");
    for (const std::string* p : {&small, &clip, &big, &huge, &paragraphs, static_cast<const std::string*>(&scripts.ascii),
                                 static_cast<const std::string*>(&scripts.utf8), static_cast<const std::string*>(&scripts.cjk)})
        ::DeleteFileA(p->c_str());
    ::RemoveDirectoryA(dir.c_str());
    return bOk ? 0 : 1;
}
