#pragma once
// A tooltip for each line of a read-only text box: hovering a line shows the tip the form keeps
// for it, as a list box shows its items' tips.

#include <QPlainTextEdit>

#include <string>
#include <vector>

// `tips` is the form's per-line list (Control::ItemToolTips); it is read at each hover, so
// the text box always tells what the form holds now. A line without a tip shows none.
void ShowLineToolTips(QPlainTextEdit& text, const std::vector<std::string>& tips);
