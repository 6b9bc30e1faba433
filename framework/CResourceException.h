#pragma once
// A system resource (a window class, a GDI object) could not be had.

#include "framework/CException.h"

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() = default;
    CResourceException(const CResourceException&) = default;
    CResourceException& operator=(const CResourceException&) = default;
    ~CResourceException() override = default;
};

[[noreturn]] void AfxThrowResourceException();
