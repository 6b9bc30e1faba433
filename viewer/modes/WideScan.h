#pragma once
// The finds' inner loops, many bytes a round where the processor allows (SSE2 on x86, checked
// when the program runs), else unit by unit. The runtime's memchr is a byte loop under some
// runtimes, and a find must keep up with the speed at which the bytes arrive.

#include <cstdint>

class WideScan {
public:
    // The first place in [q, pEnd), stepping by bytes or by 16-bit units (bUnits, from q), that
    // holds c0 or c1; NULL for none.
    static const uint8_t* FindEither(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits);
    // The last such place, on the same grid from q (a byte left over past the last whole unit
    // is no place); NULL for none.
    static const uint8_t* FindEitherLast(const uint8_t* q, const uint8_t* pEnd, uint16_t c0, uint16_t c1, bool bUnits);
    // Counts the line ends (every LF, and every CR not followed by an LF) of the whole chunks of
    // 2 KiB from p that lie inside [p, p + nBytes), end before pReadEnd by a unit at least (the
    // one that tells a CR's pair), and keep the count below nBelow. Answers the bytes counted,
    // with their ends in *pnEnds; the rest is left to a unit-by-unit walk.
    static uint32_t CountLineEnds(const uint8_t* p, uint32_t nBytes, const uint8_t* pReadEnd, bool bUnits,
                                  int64_t nBelow, int64_t* pnEnds);
};
