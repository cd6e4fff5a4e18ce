#pragma once
// The main window on screen: one Qt widget per control of Form1State, placed at its twips
// position, a QTimer per timer and a QMenu for the popup menu. It holds no state of its own: the
// render engine tells it, after every event it forwards, what changed in the form's state.

#include "Form1.h"
#include "NotifyIcon.h"
#include "RenderEngine.h"
#include "TwipsScale.h"

#include <QWidget>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

class QFrame;
class QMenu;
class QTabBar;
class QTimer;

class Form1View final : public QWidget, private ViewSurface {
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
    // ViewSurface
    void ApplyControl(const ControlChange& change) override;
    void ApplyWindow(const WindowChange& change) override;
    void StartTimer(TimerId timer, int milliseconds, bool tickNow) override;
    void StopTimer(TimerId timer) override;
    void MoveFocus(const Control& control) override;
    void Quit() override;

    void BuildTabControl(const Control& control);
    QWidget* CreateWidget(const Control& control);
    QWidget* ContainerOf(const Control& control);
    void AddTimer(TimerId timer);
    void RenderMenu(const Menu& menu);
    void RenderControl(const ControlChange& change, QWidget& widget);
    void RenderTabControl(const Control& control);
    QSize OuterSize() const;
    void CentreOnScreen();
    void FitOuterSize();

    Form1& form_;
    TwipsScale scale_;
    RenderEngine engine_; // runs each event on the form, then shows its outcome
    QWidget* tabControl_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QFrame* tabPanel_ = nullptr;
    std::array<QWidget*, 3> tabPages_{};
    QMenu* popupMenu_ = nullptr;
    std::vector<QTimer*> timers_;                       // by TimerId
    std::unordered_map<std::string, QWidget*> widgets_; // by the control's name
};
