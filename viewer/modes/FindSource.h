#pragma once
// Where a find reads the file: nLength contiguous bytes from nOffset, valid until the next
// call, or NULL when they cannot be read (the file cut from outside, a view that failed).
// The finder asks only for ranges inside the file and of at most its slice size plus the
// needle's length.

#include <cstdint>

class FindSource {
public:
    virtual const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) = 0;

protected:
    ~FindSource() = default;
};
