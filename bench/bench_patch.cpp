// Patch engine figures, each next to its limit measured in the same run. IPS: the whole
// ApplyPatch (host hand-over, parsing, applying, writing the output) next to reading the patch
// plus writing an output of the same size. BPS and UPS: the same job (hand-over, the patch read
// whole, checked and applied, the output written) next to that limit plus zlib's CRC32 over
// the image and over the output, which any applier of these formats must compute. A chain of
// three patches (one fetch, one output): next to the sum of its steps run one by one, each a
// whole job, plus a tenth. xdelta: the job next to reading the patch, writing the output, the
// hand-over and the Adler-32 over the output, and beside it xdelta3's own program for Windows
// decoding the same patch.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "patcher/CApplyPatchDlg.h"
#include "patcher/HostSetSize.h"
#include "patcher/engine/ApplyJob.h"
#include "patcher/engine/BpsApplier.h"
#include "patcher/engine/Crc32.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/IpsApplier.h"
#include "patcher/engine/UpsApplier.h"
#include "patcher/engine/XdeltaApplier.h"
#include "patcher/engine/StdioIpsSource.h"
#include "patcher/engine/StdoutIpsLog.h"
#include "tests/support/PatchEncoder.h"
#include "tests/support/ReferencePatcher.h"
#include <malloc.h>
#include <zlib.h>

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

int RunIps() {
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

// ---- BPS and UPS ----

namespace {

enum class Format { Bps, Ups };

struct ChecksummedWorkload {
    const char* name;
    Format format;
    Bytes source;
    Bytes patch;
};

// The patch whole in a block of its size, unzeroed, as a caller holds it for the engine.
struct WholeFile {
    std::unique_ptr<uint8_t[]> p;
    size_t n = 0;
};
WholeFile ReadWhole(const std::string& path) {
    WholeFile w;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return w;
    fseek(f, 0, SEEK_END);
    const size_t n = static_cast<size_t>(ftell(f));
    fseek(f, 0, SEEK_SET);
    w.p.reset(new uint8_t[n ? n : 1]);
    w.n = fread(w.p.get(), 1, n, f);
    fclose(f);
    return w;
}

// The job as the plug-in runs it for these formats: the host fills a fresh block, the patch
// is read whole, checked and applied, the output written to a fresh file, the image released.
bool ChecksummedJob(Format f, const std::string& patchPath, const std::string& out, const Bytes& rom, size_t* pOut) {
    RomImage image;
    void* p = RomImage::Resize(nullptr, static_cast<uint32_t>(rom.size()));
    memcpy(p, rom.data(), rom.size());
    image.Adopt(p, static_cast<uint32_t>(rom.size()));
    const WholeFile patch = ReadWhole(patchPath);
    const ChecksumOutcome o = f == Format::Bps ? BpsApplier::Apply(patch.p.get(), patch.n, image)
                                               : UpsApplier::Apply(patch.p.get(), patch.n, image);
    if (o.result != ChecksumResult::Applied) return false;
    *pOut = image.Size();
    return WriteAll(out, image.Data(), image.Size());
}

// The patch with its target's CRC32 put right: the reference applier makes the target.
Bytes WithTargetCrc(Format f, const Bytes& patch, const Bytes& source) {
    const ReferencePatcher::Outcome r =
        f == Format::Bps ? ReferencePatcher::Bps(patch, source) : ReferencePatcher::Ups(patch, source);
    Bytes p = patch;
    const uint32_t c = PatchEncoder::Crc(r.output);
    for (int i = 0; i < 4; ++i) p[p.size() - 8 + i] = uint8_t(c >> (8 * i));
    PatchEncoder::FixPatchCrc(p);
    return p;
}

Bytes RandomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    for (uint8_t& x : b) x = uint8_t(rng() | 1);
    return b;
}

// Changes of 1 to 16 bytes spread over the whole of source (1 to 600 bytes apart), its size
// kept, the target's CRC32 put right: as BPS (source reads between the changes) or UPS.
Bytes SmallChanges(Format f, const Bytes& source, std::mt19937& rng) {
    const uint32_t nSize = static_cast<uint32_t>(source.size());
    PatchEncoder e = f == Format::Bps ? PatchEncoder::Bps(nSize, nSize) : PatchEncoder::Ups(nSize, nSize);
    uint64_t at = 0;
    // A UPS hunk ends with its zero, which counts one byte more.
    const uint32_t nEnd = f == Format::Bps ? 0 : 1;
    for (int i = 0; i < 100000; ++i) {
        const uint32_t gap = 1 + rng() % 600, n = 1 + rng() % 16;
        if (at + gap + n + nEnd > nSize) break;
        if (f == Format::Bps)
            e.SourceRead(gap).TargetRead(RandomBytes(rng, n));
        else
            e.Hunk(gap, RandomBytes(rng, n));
        at += gap + n + nEnd;
    }
    if (f == Format::Bps) e.SourceRead(static_cast<uint32_t>(nSize - at));
    return WithTargetCrc(f, e.Finish(PatchEncoder::Crc(source), 0), source);
}

std::vector<ChecksummedWorkload> ChecksummedWorkloads(std::mt19937& rng) {
    const uint32_t k32M = 32u << 20, k4M = 4u << 20, k16M = 16u << 20;
    Bytes big(k32M), small(k4M);
    for (size_t i = 0; i < big.size(); i += 4096) big[i] = uint8_t(i >> 12);
    for (size_t i = 0; i < small.size(); i += 4096) small[i] = uint8_t(i >> 12);
    std::vector<ChecksummedWorkload> work;
    const uint32_t srcBig = PatchEncoder::Crc(big), srcSmall = PatchEncoder::Crc(small);
    work.push_back({"BPS 100,000 small changes", Format::Bps, big, SmallChanges(Format::Bps, big, rng)});
    {  // the image rebuilt from 1 MiB moves: source copies from anywhere, target copies of earlier output
        PatchEncoder e = PatchEncoder::Bps(k32M, k32M);
        const uint32_t kMove = 1u << 20;
        int64_t sourceAt = 0, targetAt = 0;
        for (uint32_t out = 0; out < k32M; out += kMove) {
            if (out >= 4 * kMove && rng() % 2) {
                const int64_t from = int64_t(rng() % (out / kMove)) * kMove;
                e.TargetCopy(kMove, from - targetAt);
                targetAt = from + kMove;
            } else {
                const int64_t from = int64_t(rng() % (k32M / kMove)) * kMove;
                e.SourceCopy(kMove, from - sourceAt);
                sourceAt = from + kMove;
            }
        }
        work.push_back({"BPS 32 moves of 1 MiB (source, target)", Format::Bps, big,
                        WithTargetCrc(Format::Bps, e.Finish(srcBig, 0), big)});
    }
    {  // the source read whole, then new bytes to 16 MiB
        PatchEncoder e = PatchEncoder::Bps(k4M, k16M);
        e.SourceRead(k4M);
        for (uint32_t end = k4M; end < k16M;) {
            const uint32_t n = std::min<uint32_t>(64 + rng() % 64, k16M - end);
            e.TargetRead(RandomBytes(rng, n));
            end += n;
        }
        work.push_back({"BPS growth 4 MiB -> 16 MiB", Format::Bps, small,
                        WithTargetCrc(Format::Bps, e.Finish(srcSmall, 0), small)});
    }
    work.push_back({"UPS 100,000 small changes", Format::Ups, big, SmallChanges(Format::Ups, big, rng)});
    {
        PatchEncoder e = PatchEncoder::Ups(k32M, k32M);
        uint64_t at = 0;
        for (int i = 0; i < 1000; ++i) {
            const uint32_t gap = rng() % 0x4000, n = 1 + rng() % 0xFFFF;
            if (at + gap + n + 1 > k32M) break;
            e.Hunk(gap, RandomBytes(rng, n));
            at += gap + n + 1;
        }
        work.push_back({"UPS 1,000 hunks up to 65,535 bytes", Format::Ups, big,
                        WithTargetCrc(Format::Ups, e.Finish(srcBig, 0), big)});
    }
    {
        PatchEncoder e = PatchEncoder::Ups(k4M, k16M);
        uint64_t at = k4M;
        e.Hunk(k4M, {});  // the hunk's zero stands for the first new byte, left zero
        ++at;
        while (at < k16M) {
            const uint32_t n = std::min<uint64_t>(64 + rng() % 64, k16M - at);
            e.Hunk(0, RandomBytes(rng, n));
            at += n + 1;
        }
        work.push_back({"UPS growth 4 MiB -> 16 MiB", Format::Ups, small,
                        WithTargetCrc(Format::Ups, e.Finish(srcSmall, 0), small)});
    }
    return work;
}

// The limit of these formats: the patch read, a fresh output written, the host's hand-over and
// zlib's CRC32 over the image and the output. A BPS target is always built in a fresh block
// (its actions read the source to the end), so that block, touched once, counts too; UPS
// patches in place, and its output block counts only past the image's size, as for IPS.
double ChecksummedLimit(Format f, const std::string& patch, const std::string& out, const Bytes& image,
                        const Bytes& output) {
    const double t0 = Now();
    // Whole in a block of its size: its CRC32 covers all of it before anything may be applied.
    const WholeFile whole = ReadWhole(patch);
    void* fresh = nullptr;
    const uint8_t* from = image.data();
    if (f == Format::Bps || output.size() > image.size()) {
        fresh = RomImage::Resize(nullptr, static_cast<uint32_t>(output.size()));
        memset(fresh, 0, output.size());
        from = static_cast<const uint8_t*>(fresh);
    }
    WriteAll(out, from, output.size());
    ImageHeap::Free(fresh);
    const volatile uint32_t crcs = Crc32::Of(image.data(), image.size()) ^ Crc32::Of(output.data(), output.size());
    (void)crcs;
    return Now() - t0 + HandOver(image);
}

}  // namespace

int RunChecksummed() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    std::string dir = std::string(tmp) + "vortane-bench-patch";
    CreateDirectoryA(dir.c_str(), nullptr);
    std::mt19937 rng(4321);
    std::vector<ChecksummedWorkload> work = ChecksummedWorkloads(rng);
    printf("\n%-38s %9s %11s %9s %7s %12s %7s %11s %11s\n", "workload", "patch", "job", "limit", "ratio",
           "+patch CRC", "ratio", "heap peak", "image+out");
    for (ChecksummedWorkload& wl : work) {
        const ReferencePatcher::Outcome ref = wl.format == Format::Bps ? ReferencePatcher::Bps(wl.patch, wl.source)
                                                                       : ReferencePatcher::Ups(wl.patch, wl.source);
        const std::string patch = dir + (wl.format == Format::Bps ? "\\w.bps" : "\\w.ups");
        const std::string jobOut = dir + "\\job.gba", limitOut = dir + "\\limit.bin";
        WriteAll(patch, wl.patch.data(), wl.patch.size());
        double best = 1e9, bestLimit = 1e9, patchCrc = 1e9;
        size_t outSize = 0, heapPeak = 0;
        for (int rep = 0; rep < 5; ++rep) {
            DeleteFileA(jobOut.c_str());
            DeleteFileA(limitOut.c_str());
            g_heapPeak = g_heapInUse;
            double t0 = Now();
            const bool ok = ChecksummedJob(wl.format, patch, jobOut, wl.source, &outSize);
            best = std::min(best, Now() - t0);
            heapPeak = std::max(heapPeak, g_heapPeak - g_heapInUse);
            const WholeFile written = ReadWhole(jobOut);
            if (!ok || written.n != ref.output.size() || memcmp(written.p.get(), ref.output.data(), written.n) != 0) {
                printf("%s: the job failed or wrote other bytes\n", wl.name);
                return 1;
            }
            bestLimit = std::min(bestLimit, ChecksummedLimit(wl.format, patch, limitOut, wl.source, ref.output));
            t0 = Now();
            const volatile uint32_t crc = Crc32::Of(wl.patch.data(), wl.patch.size() - 4);
            (void)crc;
            patchCrc = std::min(patchCrc, Now() - t0);
        }
        const double withPatchCrc = bestLimit + patchCrc;
        printf("%-38s %5.1f MiB %8.1f ms %6.1f ms %6.2fx %9.1f ms %6.2fx %7.1f MiB %7.1f MiB\n", wl.name,
               wl.patch.size() / 1048576.0, best * 1e3, bestLimit * 1e3, best / bestLimit, withPatchCrc * 1e3,
               best / withPatchCrc, heapPeak / 1048576.0, (wl.source.size() + outSize) / 1048576.0);
        DeleteFileA(patch.c_str());
        DeleteFileA(jobOut.c_str());
        DeleteFileA(limitOut.c_str());
    }
    printf("job: the host's hand-over, the patch read whole, checked (CRC32 of the patch and the image)\n"
           "and applied, the result's CRC32, the output written to a fresh file and the image released.\n"
           "limit: reading the patch whole into a block of its size (its CRC32 covers all of it before anything\n"
           "is applied), writing a fresh output of the same size (from a fresh block of its size when the output\n"
           "cannot be the image's own: every BPS target, a UPS output larger than the image), the host's\n"
           "hand-over, and zlib's CRC32 over the image and over the output.\n"
           "+patch CRC adds zlib's CRC32 over the patch, the first of the checks and as unavoidable.\n"
           "heap peak: the most the image heap held at once during the job, against image + output.\n");
    RemoveDirectoryA(dir.c_str());
    return 0;
}

// ---- a chain ----

namespace {

Bytes ReadBytes(const std::string& path) {
    const WholeFile w = ReadWhole(path);
    return Bytes(w.p.get(), w.p.get() + w.n);
}

// The job as the dialog runs it, the log on the null device as a host's standard output.
ApplyOutcome TimedJob(const std::vector<std::string>& patches, const std::string& out, const Bytes& hostImage,
                      double* pSeconds) {
    g_hostImage = &hostImage;
    HostRomInfo info = {0, 1, 0, "bench", 1};
    HostCallbacks cb = {&Fetch, nullptr, 0};
    DeleteFileA(out.c_str());
    fflush(stdout);
    const int saved = _dup(_fileno(stdout));
    const int nul = _open("NUL", _O_WRONLY);
    _dup2(nul, _fileno(stdout));
    const double t0 = Now();
    const ApplyOutcome o = ApplyJob::RunChain(&cb, &info, &setSize, patches, out.c_str());
    *pSeconds = Now() - t0;
    fflush(stdout);
    _dup2(saved, _fileno(stdout));
    _close(nul);
    _close(saved);
    return o;
}

}  // namespace

int RunChain() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string dir = std::string(tmp) + "vortane-bench-chain";
    CreateDirectoryA(dir.c_str(), nullptr);
    std::mt19937 rng(2468);
    const uint32_t k32M = 32u << 20;
    Bytes rom(k32M);
    for (size_t i = 0; i < rom.size(); i += 4096) rom[i] = uint8_t(i >> 12);

    // Step 1: 100,000 small IPS records; steps 2 and 3: 100,000 small BPS and UPS changes,
    // each made for the result of the step before.
    const std::vector<std::string> patches = {dir + "\\1.ips", dir + "\\2.bps", dir + "\\3.ups"};
    const std::string out = dir + "\\patched_bench.gba";
    PatchWriter ips;
    for (int i = 0; i < 100000; ++i) ips.Rec(rng() % (0xFFFFFF - 16), 1 + rng() % 16, rng);
    const Bytes ipsPatch = ips.Done();
    WriteAll(patches[0], ipsPatch.data(), ipsPatch.size());
    std::vector<Bytes> inputs = {rom};
    double t = 0;
    if (TimedJob({patches[0]}, out, rom, &t).status != ApplyStatus::Written) {
        printf("chain: the IPS step failed\n");
        return 1;
    }
    inputs.push_back(ReadBytes(out));
    for (Format f : {Format::Bps, Format::Ups}) {
        const Bytes source = inputs.back();
        const Bytes p = SmallChanges(f, source, rng);
        WriteAll(patches[inputs.size() - 1], p.data(), p.size());
        inputs.push_back(f == Format::Bps ? ReferencePatcher::Bps(p, source).output : ReferencePatcher::Ups(p, source).output);
    }

    double chain = 1e9, steps[3] = {1e9, 1e9, 1e9};
    for (int rep = 0; rep < 5; ++rep) {
        const ApplyOutcome o = TimedJob(patches, out, rom, &t);
        chain = std::min(chain, t);
        const Bytes written = ReadBytes(out);
        if (o.status != ApplyStatus::Written || written != inputs[3]) {
            printf("chain: the job failed or wrote other bytes\n");
            return 1;
        }
        for (int i = 0; i < 3; ++i) {
            if (TimedJob({patches[i]}, out, inputs[i], &t).status != ApplyStatus::Written) {
                printf("chain: step %d failed alone\n", i + 1);
                return 1;
            }
            steps[i] = std::min(steps[i], t);
        }
    }
    const double sum = steps[0] + steps[1] + steps[2], limit = sum * 1.10;
    printf("\n%-38s %11s %11s %11s %11s %11s %7s\n", "workload", "chain", "IPS alone", "BPS alone", "UPS alone",
           "limit", "ratio");
    printf("%-38s %8.1f ms %8.1f ms %8.1f ms %8.1f ms %8.1f ms %6.2fx  %s\n", "chain IPS, BPS, UPS on 32 MiB",
           chain * 1e3, steps[0] * 1e3, steps[1] * 1e3, steps[2] * 1e3, limit * 1e3, chain / limit,
           chain <= limit ? "within" : "OVER THE LIMIT");
    printf("chain: one job (one hand-over, each patch read and applied to the result of the one before, one\n"
           "output). Each step alone: the same job on its own input, handed over and written by itself.\n"
           "limit: the sum of the three alone, plus a tenth.\n");
    for (const std::string& p : patches) DeleteFileA(p.c_str());
    DeleteFileA(out.c_str());
    RemoveDirectoryA(dir.c_str());
    return chain <= limit ? 0 : 1;
}

namespace {

// xdelta3's own program, built for Windows from the same sources; it encodes the workloads
// and is the peer the job is measured against.
std::string PeerProgram() {
    std::string path = VORTANE_PEER_XDELTA3;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Runs the peer with the arguments, waits for it; its seconds from start to exit, or -1.
double RunPeer(const std::string& args) {
    std::string cmd = "\"" + PeerProgram() + "\" " + args;
    // Its banner and messages go to the null device, as the job's own lines do not count either.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    const ScopedHandle nul(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0,
                                       nullptr));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul.Get();
    PROCESS_INFORMATION pi = {};
    const double t0 = Now();
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return -1;
    const ScopedHandle process(pi.hProcess), thread(pi.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    const double t = Now() - t0;
    DWORD code = 1;
    GetExitCodeProcess(process.Get(), &code);
    return code == 0 ? t : -1;
}

struct XdeltaWorkload {
    const char* name;
    const char* secondary;  // the peer's -S
    Bytes source, target;
};

std::vector<XdeltaWorkload> XdeltaWorkloads(std::mt19937& rng) {
    constexpr size_t kImage = 32u << 20;
    auto random = [&rng](size_t n) {
        Bytes b(n);
        for (size_t i = 0; i < n; i += 4) {
            const uint32_t r = rng();
            memcpy(&b[i], &r, std::min<size_t>(4, n - i));
        }
        return b;
    };
    // Text-like bytes, as a translation or new levels bring: what a secondary compressor helps.
    auto words = [&rng](size_t n) {
        static const char* const kWords[] = {"le ", "chevalier ", "entre ", "dans ", "la ", "grotte ",
                                             "du ", "marais. ", "Il ", "trouve ", "une ", "clef.\n"};
        Bytes b;
        b.reserve(n);
        while (b.size() < n) {
            const char* w = kWords[rng() % 12];
            b.insert(b.end(), w, w + std::min(strlen(w), n - b.size()));
        }
        return b;
    };
    std::vector<XdeltaWorkload> work;
    const Bytes image = random(kImage);
    Bytes changed = image;
    for (int i = 0; i < 20000; ++i) {
        const size_t at = rng() % (kImage - 16), n = 1 + rng() % 8;
        for (size_t k = 0; k < n; ++k) changed[at + k] = uint8_t(rng());
    }
    for (const char* secondary : {"none", "lzma", "djw"}) {
        XdeltaWorkload w{"", secondary, image, changed};
        w.name = !strcmp(secondary, "none") ? "32 MiB, 20000 small changes"
                 : !strcmp(secondary, "lzma") ? "32 MiB, small changes, LZMA"
                                              : "32 MiB, small changes, DJW";
        work.push_back(std::move(w));
    }
    // 128 blocks of 256 KiB in another order, each with a few changes.
    Bytes moved(kImage);
    constexpr size_t kBlock = 256u << 10;
    std::vector<size_t> order(kImage / kBlock);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t i = 0; i < order.size(); ++i) {
        memcpy(&moved[i * kBlock], &image[order[i] * kBlock], kBlock);
        for (int k = 0; k < 8; ++k) moved[i * kBlock + rng() % kBlock] ^= 0x5A;
    }
    work.push_back({"32 MiB, 128 moved blocks", "none", image, moved});
    // 4 MiB grown to 16 MiB: the old bytes kept, 12 MiB of new text after them.
    Bytes small(image.begin(), image.begin() + (4u << 20));
    Bytes grown = small;
    const Bytes added = words(12u << 20);
    grown.insert(grown.end(), added.begin(), added.end());
    work.push_back({"growth 4 -> 16 MiB, LZMA", "lzma", small, grown});
    work.push_back({"growth 4 -> 16 MiB, DJW", "djw", small, grown});
    return work;
}

// The limit of the format: the patch read through once, the output written to a fresh file
// from the decoder's windows (it never needs a whole block of its own), the host's hand-over,
// and the Adler-32 over the output that every window carries.
double XdeltaLimit(const std::string& patch, const std::string& out, const Bytes& image, const Bytes& output) {
    static char buf[1 << 16];
    const double t0 = Now();
    FILE* f = fopen(patch.c_str(), "rb");
    while (fread(buf, 1, sizeof buf, f) > 0) {
    }
    fclose(f);
    WriteAll(out, output.data(), output.size());
    const volatile uLong sum = adler32(1, output.data(), static_cast<uInt>(output.size()));
    (void)sum;
    return Now() - t0 + HandOver(image);
}

}  // namespace

int RunXdelta() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string dir = std::string(tmp) + "vortane-bench-xdelta";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string src = dir + "\\source.gba", tgt = dir + "\\target.gba", patch = dir + "\\w.xdelta",
                      jobOut = dir + "\\patched_bench.gba", limitOut = dir + "\\limit.bin",
                      peerOut = dir + "\\peer.bin";
    // What starting a process costs here, which the peer pays on every run and the job never.
    double start = 1e9;
    for (int rep = 0; rep < 5; ++rep) start = std::min(start, RunPeer("-V"));
    if (start < 0) {
        printf("xdelta: the peer %s does not run\n", PeerProgram().c_str());
        return 1;
    }
    std::mt19937 rng(2468);
    std::vector<XdeltaWorkload> work = XdeltaWorkloads(rng);
    printf("\n%-32s %9s %10s %9s %7s %10s %10s %7s %11s %11s\n", "xdelta workload", "patch", "job", "limit",
           "ratio", "peer", "peer-start", "job/peer", "heap peak", "image+64MiB");
    for (XdeltaWorkload& wl : work) {
        WriteAll(src, wl.source.data(), wl.source.size());
        WriteAll(tgt, wl.target.data(), wl.target.size());
        DeleteFileA(patch.c_str());
        if (RunPeer("-e -f -S " + std::string(wl.secondary) + " -s \"" + src + "\" \"" + tgt + "\" \"" + patch + "\"") < 0) {
            printf("%s: the peer could not encode it\n", wl.name);
            return 1;
        }
        const WholeFile patchBytes = ReadWhole(patch);
        g_hostImage = &wl.source;
        HostCallbacks host = {&Fetch, nullptr, 0};
        HostRomInfo info = {};
        double best = 1e9, bestLimit = 1e9, bestPeer = 1e9;
        size_t heapPeak = 0;
        for (int rep = 0; rep < 5; ++rep) {
            DeleteFileA(jobOut.c_str());
            DeleteFileA(limitOut.c_str());
            DeleteFileA(peerOut.c_str());
            g_heapPeak = g_heapInUse;
            double t0 = Now();
            const ApplyOutcome o = ApplyJob::Run(&host, &info, &setSize, patch.c_str(), jobOut.c_str());
            best = std::min(best, Now() - t0);
            heapPeak = std::max(heapPeak, g_heapPeak - g_heapInUse);
            const WholeFile written = ReadWhole(jobOut);
            if (o.status != ApplyStatus::Written || written.n != wl.target.size() ||
                memcmp(written.p.get(), wl.target.data(), written.n) != 0) {
                printf("%s: the job failed or wrote other bytes\n", wl.name);
                return 1;
            }
            bestLimit = std::min(bestLimit, XdeltaLimit(patch, limitOut, wl.source, wl.target));
            const double peer = RunPeer("-d -f -s \"" + src + "\" \"" + patch + "\" \"" + peerOut + "\"");
            const WholeFile peerWritten = ReadWhole(peerOut);
            if (peer < 0 || peerWritten.n != wl.target.size() ||
                memcmp(peerWritten.p.get(), wl.target.data(), peerWritten.n) != 0) {
                printf("%s: the peer failed or wrote other bytes\n", wl.name);
                return 1;
            }
            bestPeer = std::min(bestPeer, peer);
        }
        const double peerNet = bestPeer - start;
        printf("%-32s %5.1f MiB %7.1f ms %6.1f ms %6.2fx %7.1f ms %7.1f ms %6.2fx %7.1f MiB %7.1f MiB\n", wl.name,
               patchBytes.n / 1048576.0, best * 1e3, bestLimit * 1e3, best / bestLimit, bestPeer * 1e3,
               peerNet * 1e3, best / peerNet, heapPeak / 1048576.0,
               (wl.source.size() + XdeltaApplier::kWorkingSetLimit) / 1048576.0);
    }
    printf("job: the host's hand-over, the patch decoded by xdelta3's decoder with the image as its source,\n"
           "each window's Adler-32 checked and the target written window by window to the output file.\n"
           "limit: reading the patch through once, writing a fresh output of the target's size, the host's\n"
           "hand-over and zlib's Adler-32 over the output.\n"
           "peer: xdelta3's own program for Windows (the same sources) decoding the same patch from the source\n"
           "file to a fresh output under the same Wine, from process start to exit; peer-start takes off what\n"
           "starting a process costs here (%.1f ms, the program run with -V), and job/peer compares with it.\n"
           "heap peak: the most the image heap held at once during the job, against the image + 64 MiB.\n",
           start * 1e3);
    bench::RemoveTree(dir);
    return 0;
}

int main() {
    int r = RunIps();
    if (!r) r = RunChecksummed();
    if (!r) r = RunChain();
    return r ? r : RunXdelta();
}
