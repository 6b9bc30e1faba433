#pragma once
// A screenshot of one window as the screen shows it, frame included, saved as a 24-bit BMP.
// Taken from the screen rather than asked of the window, so controls that paint only on
// WM_PAINT come out as a person sees them.

#include <windows.h>

#include <string>

class WindowShot {
public:
    // False with a reason in *pError when the window has no area or a step fails.
    static bool Save(HWND hwnd, const std::string& path, std::string* pError);
};
