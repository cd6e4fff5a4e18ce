#pragma once
// Which line of a list box or of a multi-line text box lies under a point of its client area,
// for the tip that tells that line's tooltip.

#include "Controls.h"

#include <windows.h>

// The line's index, counted as the form counts them (a text box's lines are the ones its text
// breaks into, however the box wraps them); -1 below the last line or past the box's edge.
int LineUnderMouse(HWND control, ControlKind kind, POINT point);
