#pragma once
// The patch fuzzers' heap: the engines' image heap capped, so that a patch asking for more
// takes the engine's out-of-memory way instead of the fuzzer's time and memory.

#include <cstddef>

class CappedHeap {
public:
    static constexpr size_t kCap = 1 << 18;

    // Installs the cap once and clears the hit flag for one input; nCap is the cap for it.
    static void StartInput(size_t nCap = kCap);
    // Whether a block past the cap was asked for since StartInput.
    static bool Hit();
};

// Reports a broken check on standard error and aborts, which the fuzzer records as a crash.
[[noreturn]] void FuzzFail(const char* what);
