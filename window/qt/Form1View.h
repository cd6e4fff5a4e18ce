#pragma once
// The main window on screen: one Qt widget per control of Form1State, placed at its twips
// position, a QTimer per timer and a QMenu for the popup menu. It holds no state of its own:
// after every event it forwards, it renders what changed in the form's state since it last
// looked.

#include "Form1.h"
#include "Form1Look.h"
#include "NotifyIcon.h"
#include "TwipsScale.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QFrame;
class QMenu;
class QTabBar;
class QTimer;

class Form1View final : public QWidget {
public:
    Form1View(Form1& form, TwipsScale scale);

    // Raises the form's Load event, now that there is a window to show.
    void Load();

    // Brings every widget whose control changed in line with the form's state.
    void Render();

    // The window calls of the form (QtWindowCalls).
    HWND Handle();
    void BringToFront(); // once the window is shown
    void OpenPopupMenu(const Menu& menu);

    // A message the shell sends the window: the notification-area icon's callback.
    void WindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What a widget last showed of its control; nothing before the first rendering.
    struct ShownControl {
        const Control* control;
        QWidget* widget;
        std::optional<Control> shown;
    };
    struct ShownTimer {
        const Control* control;
        QTimer* timer;
        std::optional<Control> shown;
    };

    void BuildTabControl(const Control& control);
    QWidget* CreateWidget(const Control& control);
    QWidget* ContainerOf(const Control& control);
    void AddTimer(const Control& control);
    void RenderWindow();
    void RenderMenu(const Menu& menu);
    void RenderControl(const Control& control, QWidget& widget,
                       const std::optional<Control>& shown);
    void RenderTabControl(const Control& control);
    void RenderTimer(ShownTimer& timer);
    QSize OuterSize() const;
    void CentreOnScreen();
    void FitOuterSize();

    // Runs a user's or the toolkit's action on the form, then shows its outcome.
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
    std::optional<Control> shownTabControl_;
    QMenu* popupMenu_ = nullptr;
    std::vector<ShownControl> widgets_;
    std::vector<ShownTimer> timers_;
    std::unordered_map<std::string, QWidget*> containers_;
    std::optional<Form1Look> shownWindow_;
};
