#pragma once
// What applying a patch that carries CRC32s of its source, its target and itself gives.
// The checks run in the order of the enumerators: the patch itself, the image against the
// source, the actions or hunks against their bounds, the result against the target.

#include <cstdint>

enum class ChecksumResult {
    Applied,       // the image holds the target, exactly its size
    PatchDamaged,  // the patch's CRC32 does not match its bytes
    WrongSource,   // the image's size or CRC32 is not the source's
    AlreadyPatched,  // not the source, but the target: its size and CRC32 are the target's
    ParseError,    // bad magic, too short, a size, number or action out of bounds
    WrongResult,   // the result's CRC32 is not the target's
    OutOfMemory,   // the output block could not be had
};

struct ChecksumOutcome {
    ChecksumResult result;
    // AlreadyPatched carries WrongSource's figures.
    uint32_t expectedCrc;   // WrongSource: the source's CRC32; WrongResult: the target's
    uint32_t expectedSize;  // WrongSource: the source's size
    uint32_t actualCrc;     // WrongSource: the image's CRC32; WrongResult: the result's
    uint32_t actualSize;    // WrongSource: the image's size

    // A result that carries no figures.
    static ChecksumOutcome Of(ChecksumResult r) { return {r, 0, 0, 0, 0}; }
};
