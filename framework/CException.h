#pragma once
// Root of the class library's exceptions, thrown and caught by value.

#include "framework/CObject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    ~CException() override = default;
};
