#include "patcher/ips/CpuFeatures.h"

bool CpuFeatures::HasSse2() noexcept {
#if defined(__x86_64__)
    return true;
#elif defined(__i386__)
    static const bool s_bSse2 = __builtin_cpu_supports("sse2");
    return s_bSse2;
#else
    return false;
#endif
}
