#pragma once
// What the processor offers beyond the 32-bit build's baseline (a Pentium Pro), asked once
// when the module starts; read on every record, so it is a plain flag.

class CpuFeatures {
public:
    // SSE and SSE2 (every processor since 2003 in practice; checked all the same). False
    // until the module's static data is set up, which only costs speed.
    static bool HasSse2() noexcept { return s_bSse2; }

private:
    static const bool s_bSse2;
};
