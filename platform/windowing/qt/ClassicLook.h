#pragma once
// The classic desktop both programs' windows were designed on, as Qt draws it: the "Windows"
// style with the design's indicator metrics, the classic scheme's system colours, the design's
// Windows fonts mapped onto Debian's, and "MS Sans Serif" 8 as the default.

#include <QPalette>
#include <QRgb>
#include <QString>

// A system colour of the classic scheme by its index (GetSysColor's numbering); black for an
// index the scheme does not have, as the platform answers.
QRgb ClassicSystemColour(unsigned index);

// The palette of the classic scheme: each role in the system colour the platform gives it.
QPalette ClassicPalette();

// The Debian font family that stands in for a Windows font family of the design; any other
// family as it is. The windows name their fonts by the family shown, so that Qt finds each at
// once instead of searching fontconfig's fallbacks for a family it does not have.
QString SubstituteFamily(const QString& designFamily);

// Adds the same substitutes to fontconfig's current configuration as aliases, for whatever
// still asks for a design font by its Windows name. Call it before Qt resolves the first font,
// so that Qt's font database is built with them: before the QApplication exists, or on a thread
// of its own while it is being made.
void InstallFontSubstitutes();

// The application's style, palette and default font. Call it once the QApplication exists.
void ApplyClassicLook();
