#include "patcher/engine/ApplyJob.h"

#include <cstdio>
#include <memory>

#include "patcher/engine/BpsApplier.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/IpsApplier.h"
#include "patcher/engine/RomImage.h"
#include "patcher/engine/StdioIpsSource.h"
#include "patcher/engine/StdoutIpsLog.h"
#include "patcher/engine/TempOutputFile.h"
#include "patcher/engine/UpsApplier.h"
#include "patcher/engine/XdeltaApplier.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const noexcept { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

struct HeapBlockFree {
    void operator()(uint8_t* p) const noexcept { ImageHeap::Free(p); }
};
using HeapBytes = std::unique_ptr<uint8_t, HeapBlockFree>;

int64_t FileSize(FILE* f) {
#ifdef _WIN32
    if (_fseeki64(f, 0, SEEK_END) != 0) return -1;
    const int64_t n = _ftelli64(f);
    if (_fseeki64(f, 0, SEEK_SET) != 0) return -1;
#else
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    const int64_t n = ftello(f);
    if (fseeko(f, 0, SEEK_SET) != 0) return -1;
#endif
    return n;
}

void LogNotFound(PatchFormat format, const char* pszPath) {
    StdoutIpsLog::PatchNotFound(stdout, pszPath, PatchFormatName(format));
    std::fflush(stdout);
}

ApplyStatus ApplyIps(const char* pszPatchPath, RomImage& image) {
    StdioIpsSource source(pszPatchPath);
    if (!source.IsOpen()) {
        LogNotFound(PatchFormat::Ips, pszPatchPath);
        return ApplyStatus::PatchNotFound;
    }
    StdoutIpsLog log(stdout);
    const IpsResult result = IpsApplier::Apply(source, image, &log);
    source.Close();
    log.Flush();
    switch (result) {
    case IpsResult::Applied: return ApplyStatus::Written;
    case IpsResult::ParseError: return ApplyStatus::ParseError;
    case IpsResult::OutOfMemory: break;
    }
    return ApplyStatus::OutOfMemory;
}

// The decoder reads the patch as a stream, as the IPS engine does.
ApplyStatus ApplyXdelta(const char* pszPatchPath, RomImage& image, ByteSink* pSink) {
    StdioIpsSource source(pszPatchPath);
    if (!source.IsOpen()) {
        LogNotFound(PatchFormat::Xdelta, pszPatchPath);
        return ApplyStatus::PatchNotFound;
    }
    switch (XdeltaApplier::Apply(source, image, pSink)) {
    case XdeltaResult::Applied: return ApplyStatus::Written;
    case XdeltaResult::ParseError: return ApplyStatus::ParseError;
    case XdeltaResult::WindowChecksum: return ApplyStatus::WindowChecksum;
    case XdeltaResult::WriteFailed: return ApplyStatus::WriteFailed;
    case XdeltaResult::OutOfMemory: break;
    }
    return ApplyStatus::OutOfMemory;
}

ApplyStatus StatusOf(ChecksumResult result) {
    switch (result) {
    case ChecksumResult::Applied: return ApplyStatus::Written;
    case ChecksumResult::PatchDamaged: return ApplyStatus::PatchDamaged;
    case ChecksumResult::WrongSource: return ApplyStatus::WrongSource;
    case ChecksumResult::AlreadyPatched: return ApplyStatus::AlreadyPatched;
    case ChecksumResult::ParseError: return ApplyStatus::ParseError;
    case ChecksumResult::WrongResult: return ApplyStatus::WrongResult;
    case ChecksumResult::OutOfMemory: break;
    }
    return ApplyStatus::OutOfMemory;
}

// The checksummed formats check the whole patch before they apply it, so it is read whole.
void ApplyChecksummed(const char* pszPatchPath, RomImage& image, ApplyOutcome& out) {
    UniqueFile file(std::fopen(pszPatchPath, "rb"));
    if (!file) {
        LogNotFound(out.format, pszPatchPath);
        out.status = ApplyStatus::PatchNotFound;
        return;
    }
    const int64_t nSize = FileSize(file.get());
    if (nSize < 0) {
        out.status = ApplyStatus::ParseError;
        return;
    }
    // A patch is read into one block: one that the address space cannot hold is out of memory.
    if (static_cast<uint64_t>(nSize) >= static_cast<uint64_t>(SIZE_MAX / 2)) {
        out.status = ApplyStatus::OutOfMemory;
        return;
    }
    const size_t n = static_cast<size_t>(nSize);
    HeapBytes patch(static_cast<uint8_t*>(ImageHeap::Allocate(n ? n : 1)));
    if (!patch) {
        out.status = ApplyStatus::OutOfMemory;
        return;
    }
    // A file that changed length under us is not the patch that was measured.
    if (std::fread(patch.get(), 1, n, file.get()) != n || std::fgetc(file.get()) != EOF) {
        out.status = ApplyStatus::ParseError;
        return;
    }
    file.reset();

    const ChecksumOutcome result = out.format == PatchFormat::Bps ? BpsApplier::Apply(patch.get(), n, image)
                                                                  : UpsApplier::Apply(patch.get(), n, image);
    out.status = StatusOf(result.result);
    out.expectedCrc = result.expectedCrc;
    out.expectedSize = result.expectedSize;
    out.actualCrc = result.actualCrc;
    out.actualSize = result.actualSize;
}

}  // namespace

ApplyOutcome ApplyJob::Run(const HostCallbacks* pHost, const HostRomInfo* pRomInfo, SetSizeProc pfnSetSize,
                           const char* pszPatchPath, const char* pszOutputPath) {
    return RunChain(pHost, pRomInfo, pfnSetSize, {pszPatchPath ? pszPatchPath : ""}, pszOutputPath);
}

ApplyOutcome ApplyJob::RunChain(const HostCallbacks* pHost, const HostRomInfo* pRomInfo, SetSizeProc pfnSetSize,
                                const std::vector<std::string>& patchPaths, const char* pszOutputPath) {
    ApplyOutcome out;
    out.steps = static_cast<int>(patchPaths.size());
    // Every step's reader is known before the host is asked for anything.
    for (size_t i = 0; i < patchPaths.size(); ++i) {
        if (PatchFormatOfPath(patchPaths[i].c_str()) == PatchFormat::Unknown) {
            out.status = ApplyStatus::UnknownFormat;
            out.step = static_cast<int>(i) + 1;
            return out;
        }
    }

    // A failure before any step is read is told with the first step's format, as a single
    // apply tells it.
    if (!patchPaths.empty()) out.format = PatchFormatOfPath(patchPaths[0].c_str());

    RomImage image;
    if (!image.AllocateInitial()) {
        out.status = ApplyStatus::OutOfMemory;
        return out;
    }
    DWORD dwSize = 0;
    void* pBlock = image.Detach();
    FetchRomImageProc pfnFetch = pHost ? pHost->fetchRomImage : nullptr;
    if (pfnFetch && pRomInfo) pfnFetch(&pBlock, &dwSize, pRomInfo->romHandle, 0xFFFFFFFF, pfnSetSize);
    image.Adopt(pBlock, dwSize);
    // No ROM has no bytes: a host that handed over none could not read it, and what a patch
    // made of nothing would be no patched ROM.
    if (image.Size() == 0) {
        out.status = ApplyStatus::RomUnreadable;
        return out;
    }

    // Made at its first write: by the last step when that decodes straight to it, else by
    // the image once every step passed.
    TempOutputFile output(pszOutputPath);
    bool bOutputWritten = false;
    for (size_t i = 0; i < patchPaths.size(); ++i) {
        const char* pszPatchPath = patchPaths[i].c_str();
        const bool bLast = i + 1 == patchPaths.size();
        out = ApplyOutcome{};
        out.steps = static_cast<int>(patchPaths.size());
        out.step = static_cast<int>(i) + 1;
        out.format = PatchFormatOfPath(pszPatchPath);
        switch (out.format) {
        case PatchFormat::Ips:
            out.status = ApplyIps(pszPatchPath, image);
            break;
        case PatchFormat::Xdelta:
            // A last target goes to the output window by window, never held whole beside the
            // image; an earlier one takes the image's place for the next step.
            out.status = ApplyXdelta(pszPatchPath, image, bLast ? &output : nullptr);
            bOutputWritten = bLast;
            break;
        default:
            ApplyChecksummed(pszPatchPath, image, out);
            break;
        }
        if (out.status == ApplyStatus::WriteFailed) out.step = 0;
        if (out.status != ApplyStatus::Written) return out;
    }
    out.step = 0;

    if ((!bOutputWritten && !output.Write(image.Data(), image.Size())) || !output.Commit()) {
        out.status = ApplyStatus::WriteFailed;
        return out;
    }
    out.outPath = pszOutputPath;
    return out;
}
