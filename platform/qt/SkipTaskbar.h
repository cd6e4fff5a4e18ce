#pragma once
// Keeping a top-level window out of the desktop's taskbar (and pager). Qt has no call for it:
// on X11 it is the window's _NET_WM_STATE, which the window manager reads when the window is
// mapped and which Qt rewrites on every show. Elsewhere nothing happens.

class QWidget;

// Call after the window is created and again after every show.
void SkipTaskbar(QWidget& window);
