#include "patcher/engine/CpuFeatures.h"

namespace {
bool DetectSse2() noexcept {
#if defined(__x86_64__)
    return true;
#elif defined(__i386__)
    __builtin_cpu_init();  // this runs among the static constructors, maybe before the runtime's own
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}
}  // namespace

const bool CpuFeatures::s_bSse2 = DetectSse2();
