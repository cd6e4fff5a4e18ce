#pragma once
// The main window on Windows: one standard control per control of Form1State, placed at its
// twips position with the screen's twips per pixel, a system timer per timer and a popup menu
// for the notification area's menu. Like the Qt view it holds no state of its own: after every
// event it forwards, it renders what changed in the form's state since it last looked.

#include "Form1.h"
#include "Form1Look.h"
#include "TwipsScale.h"
#include "Win32Look.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Form1Window {
public:
    // Creates the window and its controls, hidden until the form shows it.
    Form1Window(Form1& form, HINSTANCE instance, int dotsPerInch);
    ~Form1Window();
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    HWND Handle() const { return window_; }
    // The window's own small icon, which the notification area shows too.
    HICON Icon() const { return smallIcon_; }

    // Opens the popup menu at the mouse; a chosen item reaches the form as a menu click.
    void OpenPopupMenu(const Menu& menu);

    // Raises the form's Load event, now that there is a window to show.
    void Load();

    // Brings every control whose state changed in line with the form's state.
    void Render();

private:
    // What a control window last showed of its control; nothing before the first rendering.
    struct ShownControl {
        const Control* control;
        HWND window;
        HWND caption; // a frame's group box, drawn over the frame's own container window
        std::optional<Control> shown;
    };
    struct ShownTimer {
        const Control* control;
        std::optional<Control> shown;
        bool running = false;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(HWND from, WORD code, WORD id);
    // Whether a mouse move is the pointer's own, not the notification area's message.
    bool IsPointerMove(LPARAM position) const;
    LRESULT ControlColours(HWND control, HDC dc);
    void DrawShape(const DRAWITEMSTRUCT& item);

    void BuildTabControl(const Control& control, HINSTANCE instance);
    void CreateControl(const Control& control, HINSTANCE instance);
    HWND ContainerOf(const Control& control) const;
    const ShownControl* Find(HWND window) const;

    void RenderWindow();
    void RenderMenu(const Menu& menu);
    void RenderControl(ShownControl& entry);
    void RenderTabControl(const Control& control);
    void RenderTimer(std::size_t index);

    // Runs a user's or the system's action on the form, then shows its outcome. One handler
    // runs at a time: what arrives while one waits in a message box is dropped.
    template <typename Action>
    void Forward(Action&& action)
    {
        if (forwarding_)
            return;
        forwarding_ = true;
        action(form_);
        forwarding_ = false;
        Render();
    }

    Form1& form_;
    TwipsScale scale_;
    Win32Look look_;
    HWND owner_ = nullptr; // hidden: a window with an owner has no taskbar button
    HWND window_ = nullptr;
    HWND tabControl_ = nullptr;
    HWND animation_ = nullptr; // the About tab's animation
    std::array<HWND, 3> tabPages_{};
    std::optional<Control> shownTabControl_;
    HMENU popupMenu_ = nullptr;
    std::vector<ShownControl> controls_;
    std::unordered_map<HWND, std::size_t> controlByWindow_;
    std::unordered_map<std::string, HWND> containers_;
    std::vector<ShownTimer> timers_;
    std::optional<Form1Look> shownWindow_;
    HICON helpIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool forwarding_ = false;
};
