#pragma once
// One patch, or a chain of them, applied to the host's ROM without a window: the image
// fetched from the host once, each patch read and applied by its format to the result of the
// one before, the last result written. What the user is told is the
// caller's; the engine's diagnostic lines go to standard output.

#include <cstdint>
#include <string>
#include <vector>

#include "boundary/HostTypes.h"
#include "patcher/engine/PatchFormat.h"

enum class ApplyStatus {
    Written,        // outPath holds the file written
    PatchNotFound,  // the patch could not be opened (a line on standard output says so)
    UnknownFormat,  // no engine reads a file of that extension
    ParseError,     // malformed, cut short, or an action or hunk out of its bounds
    PatchDamaged,   // the patch's CRC32 does not match its bytes
    WrongSource,    // the image is not the source the patch was made for (figures below)
    WrongResult,    // the result's CRC32 is not the target's (figures below)
    OutOfMemory,    // the heap could not supply the image, the patch or the result
    WriteFailed,    // the output file could not be written whole (none is left behind)
    RomUnreadable,  // the host handed over no bytes: nothing is patched
    AlreadyPatched, // the image is already the patch's target (size and CRC32), not its source
    WindowChecksum, // a decoded target window's Adler-32 is not the one the patch carries
};

struct ApplyOutcome {
    ApplyStatus status = ApplyStatus::ParseError;
    PatchFormat format = PatchFormat::Unknown;
    // WrongSource and AlreadyPatched: the source's CRC32 and size, then the image's (for
    // AlreadyPatched, the target's). WrongResult: the target's CRC32, then the result's.
    uint32_t expectedCrc = 0;
    uint32_t expectedSize = 0;
    uint32_t actualCrc = 0;
    uint32_t actualSize = 0;
    std::string outPath;  // Written only
    // The chain's length, and the step (from 1) that the status is about: the step that
    // failed, or 0 when the failure came before any patch was read (RomUnreadable) or after
    // the last one (WriteFailed), and when the whole chain was written.
    int steps = 0;
    int step = 0;
};

class ApplyJob {
public:
    // Asks the host for the image (through pfnSetSize) before the patch is opened, then
    // applies the patch at pszPatchPath and, only when every check passed, writes the image to
    // pszOutputPath. After any failure no output file was created or changed.
    static ApplyOutcome Run(const HostCallbacks* pHost, const HostRomInfo* pRomInfo, SetSizeProc pfnSetSize,
                            const char* pszPatchPath, const char* pszOutputPath);
    // The same for the patches in order, each applied to the result of the one before with
    // all its checks; the first failure ends the chain and nothing is written. An xdelta
    // patch as the last step decodes straight into the output file.
    static ApplyOutcome RunChain(const HostCallbacks* pHost, const HostRomInfo* pRomInfo, SetSizeProc pfnSetSize,
                                 const std::vector<std::string>& patchPaths, const char* pszOutputPath);
};
