#pragma once
// Where a decoder that makes its result piece by piece puts it (the output file, or a block).

#include <cstddef>
#include <cstdint>

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends n bytes; false when they could not all be kept (the whole result is then lost).
    virtual bool Write(const uint8_t* p, size_t n) = 0;
};
