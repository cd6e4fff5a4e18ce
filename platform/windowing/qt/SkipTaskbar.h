#pragma once
// Keeping a top-level window out of the desktop's taskbar (and pager), or letting it in. Qt has
// no call for it: on X11 it is the window's _NET_WM_STATE, which the window manager reads when
// the window is mapped and which Qt rewrites on every show. Elsewhere nothing happens.

class QWidget;

// Call before a window is shown (an unmapped window states it itself) and again after every
// show (a mapped window asks the window manager).
void SkipTaskbar(QWidget& window, bool skip);
