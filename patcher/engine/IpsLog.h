#pragma once
// Receives each plain record as it is applied (the run-length ones are not logged).

#include <cstdint>

class IpsLog {
public:
    virtual ~IpsLog() = default;
    virtual void OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) = 0;
};
