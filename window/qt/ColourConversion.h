#pragma once
// The window design's colours (OleColor) as Qt colours. The design names system colours by
// their index; here they are the classic scheme the window was designed in, kept in one table
// that both the application's palette and each control's own colours come from.

#include "Controls.h"

#include <QColor>
#include <QPalette>

// A plain colour as it is; a system colour from the classic scheme (black for an index the
// scheme does not have, as the platform answers).
QColor ToQColor(OleColor colour);

// The palette of the classic scheme: each role in the system colour the platform gives it.
QPalette ClassicPalette();
