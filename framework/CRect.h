#pragma once

#include <windows.h>

class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    explicit CRect(const RECT& rc) noexcept { *static_cast<RECT*>(this) = rc; }

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    bool IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
    operator LPRECT() noexcept { return this; }
    operator const RECT*() const noexcept { return this; }
};
