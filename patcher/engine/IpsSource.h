#pragma once
// Where the engine reads an IPS patch from. A read that returns fewer bytes than asked
// means the patch ended there.

#include <cstddef>
#include <cstdint>

class IpsSource {
public:
    virtual ~IpsSource() = default;
    virtual size_t Read(void* pDest, size_t nBytes) = 0;
    // What the source already holds past the current place, not consumed (*pnBytes of it),
    // valid until the next call; NULL when it holds nothing. Skip then consumes a part of it.
    virtual const uint8_t* PeekBuffered(size_t* pnBytes) {
        *pnBytes = 0;
        return nullptr;
    }
    // Consumes nBytes of what PeekBuffered showed (never more).
    virtual void Skip(size_t nBytes) { (void)nBytes; }
};
