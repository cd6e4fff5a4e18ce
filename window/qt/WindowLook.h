#pragma once
// How the window looks on this platform: the classic desktop the layout was designed on, the
// program's icon, and the design's fonts as Qt shows them.

#include "Controls.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>

// The classic look and the program's icon. Call it once the QApplication exists.
void ApplyWindowLook();

// The program's icon, and the symbol of the help pictures.
QIcon ProgramIcon();
QPixmap HelpSymbol();

// A font of the design as Qt shows it, on top of `base` for what the design leaves open. A
// substitute that runs wider than the font it stands for is condensed to that font's width,
// so captions wrap where the design expects; a fixed-pitch font advances a whole number of
// pixels a character, as the design's does.
QFont DesignFont(const FontSpec& design, const QFont& base);
