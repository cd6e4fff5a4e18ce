#pragma once
// How the window looks on this platform: the classic style and colours the layout was designed
// in, the design's Windows fonts mapped onto Debian's fonts through fontconfig, and the toolkit
// metrics the layout was designed with.

#include "Controls.h"

#include <QFont>

// Adds the program's font aliases to fontconfig's current configuration. Call it before the
// QApplication exists, so that Qt's font database is built with them.
void InstallFontSubstitutes();

// The application's style, palette, default font and icon. Call it once the QApplication exists.
void ApplyWindowLook();

// A font of the design as Qt shows it, on top of `base` for what the design leaves open. A
// substitute that runs wider than the font it stands for is condensed to that font's width,
// so captions wrap where the design expects; a fixed-pitch font advances a whole number of
// pixels a character, as the design's does.
QFont DesignFont(const FontSpec& design, const QFont& base);
