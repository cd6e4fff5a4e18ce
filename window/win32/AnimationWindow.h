#pragma once
// The About tab's animation on Windows: a window class of its own that shows the frames of the
// animation's scene, each painted once with GDI+ and shown as a picture afterwards. It plays
// only while the main window tells it that it can be seen; its frame follows the time since it
// was made, so it loops as if it had played all along.

#include <windows.h>

inline constexpr const char* kAnimationClass = "QuillaroAnimation";

// Registers the window class; once per program, before the first window is made.
void RegisterAnimationClass(HINSTANCE instance);

// Starts or stops the frames of an animation window.
void PlayAnimation(HWND animation, bool play);
