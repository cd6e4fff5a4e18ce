#pragma once
// The window design's colours (OleColor) as Qt colours. The design names system colours by
// their index; here they are the classic scheme the window was designed in, the same table the
// application's palette comes from.

#include "Controls.h"

#include <QColor>

// A plain colour as it is; a system colour from the classic scheme.
QColor ToQColor(OleColor colour);
