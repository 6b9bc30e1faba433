#pragma once

#include <windows.h>

class CPoint : public tagPOINT {
public:
    CPoint() noexcept { x = 0; y = 0; }
    CPoint(int initX, int initY) noexcept { x = initX; y = initY; }
    explicit CPoint(POINT pt) noexcept { x = pt.x; y = pt.y; }
    bool operator==(const CPoint& o) const noexcept { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const noexcept { return !(*this == o); }
};
