// Patch engine figures: the whole ApplyPatch (host hand-over, parsing, applying, writing the
// output) next to reading the patch plus writing an output of the same size, in one run.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "patcher/CApplyPatchDlg.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/IpsApplier.h"
#include "patcher/engine/StdioIpsSource.h"
#include "patcher/engine/StdoutIpsLog.h"
#include <malloc.h>

namespace {

using bench::Now;

using Bytes = std::vector<uint8_t>;
const Bytes* g_hostImage = nullptr;

void WINAPI Fetch(void** ppBuf, DWORD* pSize, DWORD, DWORD, SetSizeProc pfnSetSize) {
    void* p = pfnSetSize(ppBuf, pSize, static_cast<DWORD>(g_hostImage->size()));
    if (p) memcpy(p, g_hostImage->data(), g_hostImage->size());
}

// The image heap's bytes in use and their peak: one image held once peaks at its size.
size_t g_heapInUse = 0, g_heapPeak = 0;
void* CountingRealloc(void* p, size_t n) {
    size_t old = p ? _msize(p) : 0;
    void* q = realloc(p, n);
    if (q) {
        g_heapInUse += n - old;
        g_heapPeak = std::max(g_heapPeak, g_heapInUse);
    }
    return q;
}
void CountingFree(void* p) {
    if (p) g_heapInUse -= _msize(p);
    free(p);
}

// The host's part of the job: a fresh block of the image's size through setSize, filled, and
// given back at the end as the engine gives back the image.
double HandOver(const Bytes& image) {
    double t0 = Now();
    void* p = RomImage::Resize(nullptr, static_cast<uint32_t>(image.size()));
    memcpy(p, image.data(), image.size());
    ImageHeap::Free(p);
    return Now() - t0;
}

// Parsing and applying alone: no host hand-over, no output file; with the log written to the
// null device in text mode (as a host's standard output is) or without it.
double ParseOnly(const std::string& patch, const Bytes& image, bool withLog) {
    RomImage img;
    img.AllocateInitial();
    img.GrowTo(static_cast<uint32_t>(image.size()));
    FILE* nul = withLog ? fopen("NUL", "w") : nullptr;
    double t0 = Now();
    {
        StdioIpsSource src(patch.c_str());
        StdoutIpsLog log(nul ? nul : stdout);
        IpsApplier::Apply(src, img, nul ? &log : nullptr);
    }
    double t = Now() - t0;
    if (nul) fclose(nul);
    return t;
}

size_t PeakPrivate() {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakPagefileUsage;
}

struct PatchWriter {
    Bytes b{'P', 'A', 'T', 'C', 'H'};
    void Off(uint32_t o) { b.insert(b.end(), {uint8_t(o >> 16), uint8_t(o >> 8), uint8_t(o)}); }
    void Rec(uint32_t o, uint32_t n, std::mt19937& rng) {
        if (o == 0x454F46) ++o;
        Off(o);
        b.insert(b.end(), {uint8_t(n >> 8), uint8_t(n)});
        for (uint32_t i = 0; i < n; ++i) b.push_back(uint8_t(rng() | 1));
    }
    void Rle(uint32_t o, uint32_t n, uint8_t v) {
        if (o == 0x454F46) ++o;
        Off(o);
        b.insert(b.end(), {0, 0, uint8_t(n >> 8), uint8_t(n), v});
    }
    Bytes Done() {
        b.insert(b.end(), {'E', 'O', 'F'});
        return b;
    }
};

bool WriteAll(const std::string& path, const void* p, size_t n) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(p, 1, n, f) == n;
    return fclose(f) == 0 && ok;
}

// The physical limit: the patch read through once and an output of the engine's size written
// to a fresh file, as the engine's is. An output larger than the host's image is written from
// a fresh block of its size, touched once and given back: the grown image must exist in memory.
double Limit(const std::string& patch, const std::string& out, const Bytes& image, size_t outSize) {
    static char buf[1 << 16];
    double t0 = Now();
    FILE* f = fopen(patch.c_str(), "rb");
    while (fread(buf, 1, sizeof buf, f) > 0) {
    }
    fclose(f);
    void* grown = nullptr;
    const uint8_t* from = image.data();
    if (outSize > image.size()) {
        grown = RomImage::Resize(nullptr, static_cast<uint32_t>(outSize));
        memset(grown, 0, outSize);
        from = static_cast<const uint8_t*>(grown);
    }
    FILE* o = fopen(out.c_str(), "wb");
    for (size_t done = 0; done < outSize;) {
        size_t n = std::min<size_t>(sizeof buf, outSize - done);
        fwrite(from + done, 1, n, o);
        done += n;
    }
    fclose(o);
    ImageHeap::Free(grown);
    return Now() - t0;
}

struct Workload {
    const char* name;
    size_t imageSize;
    Bytes patch;
};

}  // namespace

int main() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    std::string dir = std::string(tmp) + "vortane-bench-ips";
    CreateDirectoryA(dir.c_str(), nullptr);
    std::mt19937 rng(1234);

    const size_t k32M = 32u << 20, k4M = 4u << 20, k16M = 16u << 20;
    std::vector<Workload> work;
    {
        PatchWriter w;
        for (int i = 0; i < 100000; ++i) w.Rec(rng() % (0xFFFFFF - 16), 1 + rng() % 16, rng);
        work.push_back({"100,000 small records", k32M, w.Done()});
    }
    {
        PatchWriter w;
        for (int i = 0; i < 1000; ++i) w.Rec(rng() % (0xFFFFFF - 0xFFFF), 1 + rng() % 0xFFFF, rng);
        work.push_back({"1,000 records up to 65,535 bytes", k32M, w.Done()});
    }
    {
        PatchWriter w;
        for (int i = 0; i < 100000; ++i) w.Rle(rng() % (0xFFFFFF - 256), 1 + rng() % 256, uint8_t(rng()));
        work.push_back({"100,000 run-length records", k32M, w.Done()});
    }
    {
        PatchWriter w;
        for (uint32_t end = k4M; end < k16M - 1;) {
            uint32_t n = std::min<uint32_t>(64 + rng() % 64, uint32_t(k16M - 1 - end));
            w.Rec(end, n, rng);
            end += n;
        }
        work.push_back({"growth 4 MiB -> 16 MiB past the end", k4M, w.Done()});
    }

    ImageHeap::SetReallocForTesting(&CountingRealloc);
    ImageHeap::SetFreeForTesting(&CountingFree);
    printf("%-38s %9s %11s %9s %7s %10s %7s %11s %11s %9s\n", "workload", "patch", "engine", "limit", "ratio",
           "+hand-over", "ratio", "heap peak", "parse only", "log");
    for (Workload& wl : work) {
        Bytes image(wl.imageSize);
        for (size_t i = 0; i < image.size(); i += 4096) image[i] = uint8_t(i >> 12);
        g_hostImage = &image;
        std::string patch = dir + "\\w.ips";
        WriteAll(patch, wl.patch.data(), wl.patch.size());

        HostRomInfo info = {0, 1, 0, "bench", 1};
        HostCallbacks cb = {&Fetch, nullptr, 0};
        CApplyPatchDlg dlg(&info, &cb);
        dlg.m_strOutputFolder = dir.c_str();

        // The engine's log goes to standard output; here that is the null device.
        fflush(stdout);
        int saved = _dup(_fileno(stdout));
        int nul = _open("NUL", _O_WRONLY);
        double best = 1e9, bestLimit = 1e9;
        size_t outSize = 0;
        g_heapPeak = g_heapInUse;
        const std::string engineOut = dir + "\\patched_bench.gba", limitOut = dir + "\\limit.bin";
        for (int rep = 0; rep < 5; ++rep) {
            // Both write fresh files.
            DeleteFileA(engineOut.c_str());
            DeleteFileA(limitOut.c_str());
            _dup2(nul, _fileno(stdout));
            CString out;
            double t0 = Now();
            dlg.ApplyPatch(patch.c_str(), &out);
            double t = Now() - t0;
            fflush(stdout);
            _dup2(saved, _fileno(stdout));
            best = std::min(best, t);
            WIN32_FILE_ATTRIBUTE_DATA fa;
            if (out.IsEmpty() || !GetFileAttributesExA(out, GetFileExInfoStandard, &fa)) {
                printf("%s: the patch failed\n", wl.name);
                return 1;
            }
            outSize = fa.nFileSizeLow;
            bestLimit = std::min(bestLimit, Limit(patch, limitOut, image, outSize));
        }
        _close(nul);
        _close(saved);
        size_t heapPeak = g_heapPeak;
        double parse = 1e9, logged = 1e9, hand = 1e9;
        for (int rep = 0; rep < 5; ++rep) {
            parse = std::min(parse, ParseOnly(patch, image, false));
            logged = std::min(logged, ParseOnly(patch, image, true));
            hand = std::min(hand, HandOver(image));
        }
        const double logCost = std::max(0.0, logged - parse);
        double withHand = bestLimit + hand;
        printf("%-38s %5.1f MiB %8.1f ms %6.1f ms %6.2fx %7.1f ms %6.2fx %7.1f MiB %8.1f ms %5.1f ms %4.1f%%"
               "  (output %.1f MiB)\n",
               wl.name, wl.patch.size() / 1048576.0, best * 1e3, bestLimit * 1e3, best / bestLimit, withHand * 1e3,
               best / withHand, heapPeak / 1048576.0, parse * 1e3, logCost * 1e3, 100 * logCost / best,
               outSize / 1048576.0);
        DeleteFileA(patch.c_str());
    }
    printf("limit: reading the patch plus writing a fresh output of the same size (and, when the output\n"
           "outgrows the host's image, writing it from a fresh block of its size, touched once and given back);\n"
           "+hand-over adds the host filling a fresh block of the image's size through setSize, and its\n"
           "release (not the engine's to avoid).\n"
           "log: parsing with the log on the null device in text mode minus parsing without it, and its\n"
           "share of the engine's time.\n");
    printf("heap peak: the most the image heap (image, record buffer) held at once during ApplyPatch;\n"
           "an image held once peaks near the output size, a second copy would double it.\n"
           "process peak private bytes: %.1f MiB (the host's copy of the image and all patches included)\n",
           PeakPrivate() / 1048576.0);
    DeleteFileA((dir + "\\patched_bench.gba").c_str());
    DeleteFileA((dir + "\\limit.bin").c_str());
    RemoveDirectoryA(dir.c_str());
    return 0;
}
