#pragma once

#include <windows.h>

class CSize : public tagSIZE {
public:
    CSize() noexcept { cx = cy = 0; }
    CSize(int initCX, int initCY) noexcept {
        cx = initCX;
        cy = initCY;
    }
};
