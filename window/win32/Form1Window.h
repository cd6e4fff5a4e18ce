#pragma once
// The main window on Windows: one standard control per control of Form1State, placed at its
// twips position with the screen's twips per pixel, a system timer per timer and a popup menu
// for the notification area's menu. Like the Qt view it holds no state of its own: the render
// engine tells it, after every event it forwards, what changed in the form's state.

#include "Form1.h"
#include "RenderEngine.h"
#include "TwipsScale.h"
#include "Win32Look.h"

#include <windows.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

// The main window's class, by which a second start finds the first copy's window.
inline constexpr char kForm1WindowClass[] = "QuillaroForm1";

class Form1Window final : private ViewSurface {
public:
    // Creates the window and its controls, hidden until the form shows it.
    Form1Window(Form1& form, HINSTANCE instance, int dotsPerInch);
    ~Form1Window() override;
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    HWND Handle() const { return window_; }
    // The window's own small icon, which the notification area shows too.
    HICON Icon() const { return smallIcon_; }

    // Opens the popup menu at the mouse; a chosen item reaches the form as a menu click.
    void OpenPopupMenu(const Menu& menu);

    // Raises the form's Load event, now that there is a window to show.
    void Load();

private:
    // The system's window for a control of the form.
    struct ControlWindow {
        const Control* control;
        HWND window;
        HWND caption;         // a frame's group box, drawn over the frame's own container window
        WNDPROC standardProc; // the window class's own procedure, where the view steps in first
    };

    // ViewSurface
    void ApplyControl(const ControlChange& change) override;
    void ApplyWindow(const WindowChange& change) override;
    void StartTimer(TimerId timer, int milliseconds, bool tickNow) override;
    void StopTimer(TimerId timer) override;
    void MoveFocus(const Control& control) override;
    void Quit() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleControlMessage(const ControlWindow& entry, UINT message, WPARAM wParam,
                                 LPARAM lParam);
    void HandleCommand(HWND from, WORD code, WORD id);
    LRESULT ControlColours(HWND control, HDC dc);
    void DrawShape(const DRAWITEMSTRUCT& item);

    void BuildTabControl(const Control& control, HINSTANCE instance);
    void CreateControl(const Control& control, HINSTANCE instance);
    HWND MakeToolTipWindow(HINSTANCE instance) const;
    void AddLineToolTip(HWND control, HINSTANCE instance);
    void AddControlToolTip(HWND control, HINSTANCE instance);
    void LetLabelShowToolTip(HWND label);
    HWND ContainerOf(const Control& control) const;
    const ControlWindow* Find(HWND window) const;

    void RenderMenu(const Menu& menu);
    void RenderTabControl(const Control& control);
    void RenderControl(const ControlChange& change, const ControlWindow& entry);
    void ShowLineToolTip(const ControlWindow& entry, int line);
    // The text of a tip's tool over `control`; none while it is empty.
    void SetToolText(HWND toolTip, HWND control, std::string text) const;

    Form1& form_;
    TwipsScale scale_;
    Win32Look look_;
    RenderEngine engine_;  // runs each event on the form, then shows its outcome
    HWND owner_ = nullptr; // hidden: a window with an owner has no taskbar button
    HWND window_ = nullptr;
    HWND tabControl_ = nullptr;
    const Control* tabs_ = nullptr; // SSTab1, whose tab changes the tab control reports
    std::array<HWND, 3> tabPages_{};
    HMENU popupMenu_ = nullptr;
    std::vector<ControlWindow> controls_;
    std::unordered_map<HWND, std::size_t> controlByWindow_;
    std::unordered_map<std::string, std::size_t> controlByName_;
    std::unordered_map<std::string, HWND> containers_;
    // The tip of a list box or text box: the tooltip the form keeps for the line under the mouse.
    struct LineToolTip {
        HWND tip;
        int line = -1; // the line whose tooltip it holds; -1 for none
    };
    std::unordered_map<HWND, LineToolTip> lineToolTips_; // by the control's window
    // The tips of the drive buttons (why a position is not reached) and of the drive line (what a
    // read missed, the drive's latest self-test).
    HWND controlToolTip_ = nullptr;
    HICON helpIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
};
