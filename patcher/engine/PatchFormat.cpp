#include "patcher/engine/PatchFormat.h"

#include <cstring>

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

PatchFormat PatchFormatOfPath(const char* pszPath) noexcept {
    if (!pszPath) return PatchFormat::Unknown;
    const char* pszExt = nullptr;
    for (const char* p = pszPath; *p; ++p) {
        if (*p == '\\' || *p == '/') pszExt = nullptr;
        else if (*p == '.') pszExt = p + 1;
    }
    if (!pszExt || std::strlen(pszExt) < 3) return PatchFormat::Unknown;
    const char ext[3] = {Lower(pszExt[0]), Lower(pszExt[1]), Lower(pszExt[2])};
    if (std::memcmp(ext, "ips", 3) == 0) return PatchFormat::Ips;
    if (std::memcmp(ext, "bps", 3) == 0) return PatchFormat::Bps;
    if (std::memcmp(ext, "ups", 3) == 0) return PatchFormat::Ups;
    if (std::memcmp(ext, "xde", 3) == 0 || std::memcmp(ext, "vcd", 3) == 0) return PatchFormat::Xdelta;
    return PatchFormat::Unknown;
}

const char* PatchFormatName(PatchFormat format) noexcept {
    switch (format) {
    case PatchFormat::Ips: return "IPS";
    case PatchFormat::Bps: return "BPS";
    case PatchFormat::Ups: return "UPS";
    case PatchFormat::Xdelta: return "xdelta";
    case PatchFormat::Unknown: break;
    }
    return "";
}
