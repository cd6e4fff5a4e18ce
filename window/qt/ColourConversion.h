#pragma once
// The window design's colours (OleColor) as Qt colours.

#include "Controls.h"

#include <QColor>
#include <QPalette>

// A plain colour as it is; a system colour from the application's palette.
QColor ToQColor(OleColor colour, const QPalette& palette);
