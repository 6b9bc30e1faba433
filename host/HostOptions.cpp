#include "host/HostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
bool ParseNumber(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

const char* HostOptions::Usage() {
    return "usage: kessendrale [--plugin DLL] [--collection FOLDER] [--emulator EXE]\n"
           "                   [--click NUMBER | --demo NUMBER [--demo-patch NAME[|NAME...]]] [--shots FOLDER] [--identity]";
}

bool HostOptions::Parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--identity") {
            identity = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (a == "--plugin") plugin = value;
        else if (a == "--collection") collection = value;
        else if (a == "--emulator") emulator = value;
        else if (a == "--demo-patch") demoPatch = value;
        else if (a == "--shots") shotFolder = value;
        else if (a == "--click" || a == "--demo") {
            if (!ParseNumber(value, romNumber)) return false;
            (a == "--click" ? click : demo) = true;
        } else return false;
    }
    return !(click && demo);
}
