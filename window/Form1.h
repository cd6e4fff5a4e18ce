#pragma once
// Form1, the main window: its event handlers and operations over Form1State. Plain C++; the
// view forwards what the user and the toolkit do and renders the state afterwards. What each
// control is, by its design name, is in Form1State.h and doc/design-names.md.

#include "CheckTimer.h"
#include "ControlEvents.h"
#include "Form1Services.h"
#include "Form1State.h"
#include "NotifyIcon.h"
#include "SavedState.h"

#include <cstdint>
#include <span>
#include <string_view>

class Form1 {
public:
    explicit Form1(Form1Services services);

    Form1State& State() { return state_; }
    const Form1State& State() const { return state_; }

    // What the user and the toolkit do, as the toolkit delivers it. One handler runs at a time:
    // an event that arrives while another's handler runs, which can only be while that handler
    // waits in a message box or a menu, is dropped. A timer ticks again after its period; a
    // click is the user's to repeat once the box has closed.
    void Load(); // the window exists: raises Form_Load
    // An event of a control or a menu item: raises what the design's table gives that name and
    // action (an event nobody handles is dropped). Returns the control that takes the keyboard
    // focus, if the event moves it: an arrow key in the option group marks the next button
    // round the group, back or forward, and the focus follows the selection.
    const Control* Handle(const ControlEvent& Event);
    // Minimised or restored: the window state follows even while another handler runs, and
    // a change raises Form_Resize.
    void ChangeWindowState(FormWindowState State);
    void Unload(); // raises Form_Unload, then the window is gone
    // The notification-area icon's callback message, carrying the icon's mouse message.
    void NotifyIconCallback(LPARAM MouseMessage);
    // The desktop's notification area went (its panel ended or restarts) or came back.
    void NotificationAreaChanged();
    // The animation's clock has moved on: ShockwaveFlash1's Value becomes the frame for the time
    // since the window loaded.
    void ShowAnimationFrame();
    // Whether an event's handler runs now; the view shows its outcome once it has finished.
    bool HandlerRunning() const { return handlerRunning_; }

    // Event handlers.
    // Load: the start-up sequence. With a state file it restores the settings, shows the saved
    // drive, warns of dropped values and retires to the notification area; without one it
    // starts from the defaults and leaves the window on the screen.
    void Form_Load();
    // Unload: a save still pending in Timer1 runs first, then the icon goes.
    void Form_Unload();
    void Form_Resize(); // a minimised window hides in the notification area
    void Option1_Click(std::int16_t Index);
    void Image1_Click(int Index);
    void SSTab1_Click(int PreviousTab);
    void Slider1_Scroll();
    void Check1_Click();
    void Check2_Click();
    void Timer1_Timer(); // the delayed save after a slider move
    void Timer2_Timer(); // the periodic check
    void Timer3_Timer(); // the credits
    void Timer4_Timer(); // the uptime line
    void List1_Click();
    void mPopRestore_Click();
    void mPopExit_Click();

    // Reads drive position Index (0 to 3) and shows it; any other Index shows "Not Installed".
    void ShowDrive(std::int16_t Index);
    // Empties what the display shows of a drive (its figures, the maker, the table, the health
    // bar); the drive line stays.
    void ClearDriveDisplay();
    // Names the maker of the drive whose trimmed model text is given, in Label3.
    void ShowManufacturer(std::string_view ModelText);
    // Writes the state file from the window's state; a failed write keeps the state in memory.
    void SaveState();
    // Writes the HTML page of the IDE drive on show; a failed write leaves the old page whole,
    // and so does a display without an IDE drive.
    void WriteHtmlReport();
    // Compares SavedLines with the shown rows and warns of every value that dropped.
    void CheckValueDrops();
    // Lists the fixed volumes in ListedVolumes and List1 and adds their sizes to TotalVolumeMB.
    void FillVolumeList();
    // Label37: how long the system has been running.
    void ShowUptime();

private:
    // Where the credits picture stood, and when: Timer3 puts it where a timer moving it every
    // 10 ms since then would have, so the timer need not run while nobody looks.
    struct CreditsStart {
        std::int64_t Top = 0;
        ULONGLONG Tick = 0;
    };

    // Runs the handling of one event, unless another's is still running.
    template <typename Handling>
    void Deliver(Handling&& handling);

    // What each event of the table does: the toolkit's rules (ToolkitEvents.h), then the
    // handler. Each returns the control the focus moves to, or nullptr.
    const Control* ClickOption1(const ControlEvent& Event);
    const Control* StepOption1(const ControlEvent& Event);
    const Control* ClickImage1(const ControlEvent& Event);
    const Control* ChooseTab(const ControlEvent& Event);
    const Control* ScrollSlider1(const ControlEvent& Event);
    const Control* ChooseList1Line(const ControlEvent& Event);
    template <Control Form1State::*Box, void (Form1::*Click)()>
    const Control* ClickCheckBox(const ControlEvent& Event);
    template <void (Form1::*Click)()>
    const Control* ChooseMenuItem(const ControlEvent& Event);
    template <Control Form1State::*Timer, void (Form1::*Raise)()>
    const Control* Elapse(const ControlEvent& Event);

    // What a click on Option1(Index) does, and an assignment of True to it.
    void MarkOption1(int Index);
    void UnloadWindow(); // Form_Unload, then the window is gone
    void RestoreFromStateFile(const SavedState& saved);
    void StartWithDefaults();
    void ShowIntervalOptions();
    void AddTrayIcon();
    void HideInTray();
    void RestoreWindow();
    void StartCredits();
    std::span<const ShownRow> RowsOnShow() const;

    Form1State state_;
    Form1Services services_;
    NOTIFYICONDATA TrayIconRecord{}; // all zero until the icon is added
    CheckTimer checkTimer_;
    CreditsStart creditsStart_;
    ULONGLONG animationStart_ = 0; // the animation loops from the window's load
    bool handlerRunning_ = false;
};
