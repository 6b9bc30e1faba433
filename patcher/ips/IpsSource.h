#pragma once
// Where the engine reads an IPS patch from. A read that returns fewer bytes than asked
// means the patch ended there.

#include <cstddef>

class IpsSource {
public:
    virtual ~IpsSource() = default;
    virtual size_t Read(void* pDest, size_t nBytes) = 0;
};
