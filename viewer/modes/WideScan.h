#pragma once
// The finds' inner loops, many bytes a round where the processor allows (SSE2 on x86). The
// runtime's memchr is a byte loop under some runtimes, and a find must keep up with the speed
// at which the bytes arrive. Without the processor's help each call does nothing and the
// callers' own unit-by-unit loops do the work.

#include <cstdint>

class WideScan {
public:
    static constexpr uint32_t kRound = 32;
    static constexpr uint32_t kBlock = 16;

    static bool Available();
    // Skips whole rounds from q that hold neither c0 nor c1 in any lane (bytes, or 16-bit
    // units when bUnits); answers where the unit-by-unit search must go on (q when none).
    static const uint8_t* SkipToEither(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits);
    // The line ends in the kBlock bytes at p: every LF, and every CR not followed by an LF;
    // bNextIsLf tells what follows the block's last unit. -1 without the processor's help.
    static int LineEndsInBlock(const uint8_t* p, bool bUnits, bool bNextIsLf);
};
