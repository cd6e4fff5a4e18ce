#pragma once
// Which of the system's standard controls shows each kind of control of the design, and with
// which styles.

#include "Controls.h"

#include <windows.h>

// The containers' window class (frames, picture boxes, tab pages): their controls' reports pass
// through it to the main window.
inline constexpr const char* kContainerClass = "QuillaroContainer";

struct WindowKind {
    const char* className;
    DWORD style;
    DWORD extendedStyle = 0;
};

DWORD AlignmentStyle(TextAlignment alignment);
WindowKind WindowKindOf(const Control& control);
