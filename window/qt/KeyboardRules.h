#pragma once
// The platform's keyboard rules for the controls where Qt's widgets behave otherwise. What a
// key changes goes to the form; these rules only tell the view which key it was.

#include <functional>

class QAbstractButton;

// Up and Left on an option button step back through its group, Down and Right forward; `step`
// is called with true for forward. Qt alone would move only the focus.
void OnOptionArrowKeys(QAbstractButton& option, std::function<void(bool forward)> step);

// An option group is one stop of the Tab key: its selected button.
void SetOptionTabStop(QAbstractButton& option, bool selected);
