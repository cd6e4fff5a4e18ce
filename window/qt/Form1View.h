#pragma once
// The main window on screen: one Qt widget per control of Form1State, placed at its twips
// position. It holds no state of its own; after every event it forwards, it renders the state
// again.

#include "Form1.h"
#include "TwipsScale.h"

#include <QWidget>

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QFrame;
class QTabBar;

class Form1View final : public QWidget {
public:
    Form1View(Form1& form, TwipsScale scale);

    // Brings every widget in line with the form's state.
    void Render();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTabControl(const Control& control);
    QWidget* CreateWidget(const Control& control);
    QWidget* ContainerOf(const Control& control);
    void RenderControl(const Control& control, QWidget& widget);
    void RenderTabControl(const Control& control);
    QSize OuterSize() const;
    void CentreOnScreen();
    void FitOuterSize();

    // Runs a user's action on the form, then shows its outcome.
    template <typename Action>
    void Forward(Action&& action)
    {
        action(form_);
        Render();
    }

    Form1& form_;
    TwipsScale scale_;
    QWidget* tabControl_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QFrame* tabPanel_ = nullptr;
    std::array<QWidget*, 3> tabPages_{};
    std::vector<std::pair<const Control*, QWidget*>> widgets_;
    std::unordered_map<std::string, QWidget*> containers_;
    bool outerSizeFitted_ = false;
};
