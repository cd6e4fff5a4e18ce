#pragma once
// How the window looks on this platform: the design's Windows fonts mapped onto Debian's fonts
// through fontconfig, and the toolkit metrics the layout was designed with.

// Adds the program's font aliases to fontconfig's current configuration. Call it before the
// QApplication exists, so that Qt's font database is built with them.
void InstallFontSubstitutes();

// The application's style, default font and icon. Call it once the QApplication exists.
void ApplyWindowLook();
