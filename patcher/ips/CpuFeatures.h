#pragma once
// What the processor offers beyond the 32-bit build's baseline (a Pentium Pro), asked once.

class CpuFeatures {
public:
    // SSE and SSE2 (every processor since 2003 in practice; checked all the same).
    static bool HasSse2() noexcept;
};
