#pragma once
// The completion window: shows Form1's state and forwards the OK click and the close box.

#include "Form1.h"

#include <QWidget>

namespace uninstaller {

class Form1Window : public QWidget {
public:
    explicit Form1Window(Form1& form);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Form1& form_;
};

} // namespace uninstaller
