#include "viewer/BoxPlacement.h"

namespace {

bool Covers(const RECT& rc, POINT pt) { return ::PtInRect(&rc, pt) != FALSE; }

RECT At(LONG x, LONG y, LONG cx, LONG cy) { return RECT{x, y, x + cx, y + cy}; }

// Moves rc onto the area, as far as it fits.
RECT KeptOn(RECT rc, const RECT& area) {
    const LONG cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (rc.right > area.right) rc.left = area.right - cx;
    if (rc.bottom > area.bottom) rc.top = area.bottom - cy;
    if (rc.left < area.left) rc.left = area.left;
    if (rc.top < area.top) rc.top = area.top;
    return At(rc.left, rc.top, cx, cy);
}

}  // namespace

void PlaceBoxOverControl(HWND hBox, HWND hCtrl, BoxPlace place) {
    RECT rcBox = {}, rcClient = {};
    if (!::GetWindowRect(hBox, &rcBox) || !::GetClientRect(hCtrl, &rcClient)) return;
    ::MapWindowPoints(hCtrl, HWND_DESKTOP, reinterpret_cast<POINT*>(&rcClient), 2);
    const LONG cx = rcBox.right - rcBox.left, cy = rcBox.bottom - rcBox.top;
    const POINT middle = {(rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2};

    RECT rc = {};
    switch (place) {
    case BoxPlace::TopRight:
        rc = At(rcClient.right - cx, rcClient.top, cx, cy);
        if (Covers(rc, middle)) rc = At(rcClient.right - cx, rcClient.top - cy, cx, cy);  // above
        break;
    case BoxPlace::BottomRight:
        rc = At(rcClient.right - cx, rcClient.bottom - cy, cx, cy);
        if (Covers(rc, middle)) rc = At(rcClient.right - cx, rcClient.bottom, cx, cy);  // below
        break;
    case BoxPlace::Centre:
        rc = At(middle.x - cx / 2, middle.y - cy / 2, cx, cy);
        break;
    }

    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (::GetMonitorInfoA(::MonitorFromRect(&rcClient, MONITOR_DEFAULTTONEAREST), &mi))
        rc = KeptOn(rc, mi.rcWork);
    ::SetWindowPos(hBox, nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
