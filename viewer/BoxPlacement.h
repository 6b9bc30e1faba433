#pragma once
// Where the viewer control's boxes go on the screen: over a corner of the control's client
// area, so that the rows in its middle, where a match is shown, stay in sight; beside the
// control when it is too small for that; always on the work area of its monitor.

#include <windows.h>

enum class BoxPlace { TopRight, BottomRight, Centre };

void PlaceBoxOverControl(HWND hBox, HWND hCtrl, BoxPlace place);
