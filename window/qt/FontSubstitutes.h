#pragma once
// The window's Windows fonts, mapped onto Debian's fonts through fontconfig.

// Adds the program's font aliases to fontconfig's current configuration. Call it before the
// QApplication exists, so that Qt's font database is built with them.
void InstallFontSubstitutes();
