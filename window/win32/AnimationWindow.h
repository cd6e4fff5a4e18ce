#pragma once
// The About tab's animation on Windows: a window class of its own that shows the frames of the
// animation's scene, each painted once with GDI+ and shown as a picture afterwards. The render
// engine tells it which frame to show.

#include <windows.h>

inline constexpr const char* kAnimationClass = "QuillaroAnimation";

// Registers the window class; once per program, before the first window is made.
void RegisterAnimationClass(HINSTANCE instance);

// Shows frame `frame` (0 to 23) in an animation window.
void ShowAnimationFrame(HWND animation, int frame);
