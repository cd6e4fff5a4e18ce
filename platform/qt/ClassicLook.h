#pragma once
// The classic desktop both programs' windows were designed on, as Qt draws it: the "Windows"
// style with the design's indicator metrics, the classic scheme's system colours, the design's
// Windows fonts mapped onto Debian's through fontconfig, and "MS Sans Serif" 8 as the default.

#include <QPalette>
#include <QRgb>

// A system colour of the classic scheme by its index (GetSysColor's numbering); black for an
// index the scheme does not have, as the platform answers.
QRgb ClassicSystemColour(unsigned index);

// The palette of the classic scheme: each role in the system colour the platform gives it.
QPalette ClassicPalette();

// Adds the font aliases to fontconfig's current configuration. Call it before the QApplication
// exists, so that Qt's font database is built with them.
void InstallFontSubstitutes();

// The application's style, palette and default font. Call it once the QApplication exists.
void ApplyClassicLook();
