#pragma once
// The bordered labels of the design, the column headers above the attribute table and the
// volume list: a classic sunken edge on all four sides and a caption that keeps a margin
// inside it.

class QFont;
class QLabel;

// Gives a new label the header's edge.
void MakeHeaderLabel(QLabel& label);

// Shows the label's caption in `font`, condensed where the substitute font would run closer to
// the edge than the margin.
void FitHeaderCaption(QLabel& label, const QFont& font);
