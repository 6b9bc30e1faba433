#pragma once
// BPS and UPS applied the plain way, straight from the formats' descriptions, byte by byte
// into a vector: what the engine's results and bytes are checked against. Shares no code
// with the engine. No window code: built natively too.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "patcher/engine/ChecksummedPatch.h"

class ReferencePatcher {
public:
    using Bytes = std::vector<uint8_t>;
    struct Outcome {
        ChecksumOutcome outcome;
        Bytes output;  // Applied and WrongResult: the bytes the patch makes
    };

    // nHeapCap: the largest target or output the heap gives; a sound patch asking for more
    // is OutOfMemory.
    static Outcome Bps(const Bytes& patch, const Bytes& source, uint64_t nHeapCap = UINT64_MAX);
    static Outcome Ups(const Bytes& patch, const Bytes& input, uint64_t nHeapCap = UINT64_MAX);
    // One variable-length number of the formats read from bytes[*pPos] (not past nEnd): false
    // when it runs past nEnd or does not fit 64 bits; on true *pPos is past it.
    static bool Number(const Bytes& bytes, size_t* pPos, size_t nEnd, uint64_t* pValue);
};
