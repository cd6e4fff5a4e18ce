#pragma once
// The main window's behaviour: its event handlers and operations over Form1State. Plain C++;
// the view forwards what the user and the toolkit do and renders the state afterwards.

#include "Form1Services.h"
#include "Form1State.h"

#include <cstdint>
#include <string_view>

class Form1 {
public:
    explicit Form1(Form1Services services);

    Form1State& State() { return state_; }
    const Form1State& State() const { return state_; }

    // What the user and the toolkit do, as the toolkit delivers it.
    void ClickOption1(int Index); // marks the button; a newly marked one raises Option1_Click
    void ClickImage1(int Index);
    void ChooseTab(int Tab);    // a change of tab raises SSTab1_Click
    void ClickList1(int Index); // selects line Index (-1: none) and raises List1_Click
    void ClickMenu(std::string_view ItemName);
    void Elapse(const Control& Timer); // an enabled timer's period has passed
    void Unload();                     // raises Form_Unload, then the window is gone

    // Event handlers.
    // Load: the first-start path of the start-up sequence, showing Primary Master and
    // leaving the window on the screen.
    void Form_Load();
    // Unload: a save still pending in Timer1 runs first.
    void Form_Unload();
    void Option1_Click(std::int16_t Index);
    void Image1_Click(int Index);
    void SSTab1_Click(int PreviousTab);
    void Timer1_Timer();
    void List1_Click();
    void Timer3_Timer();
    void Timer4_Timer();
    void mPopRestore_Click();
    void mPopExit_Click();

    // Reads drive position Index (0 to 3) and shows it; any other Index shows "Not Installed".
    void ShowDrive(std::int16_t Index);
    void ClearDriveDisplay();
    // Names the maker of the drive whose trimmed model text is given, in Label3.
    void ShowManufacturer(std::string_view ModelText);
    // Lists the fixed volumes in List1 and adds their sizes to TotalVolumeMB.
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
    void StartCredits();

    Form1State state_;
    Form1Services services_;
    CreditsStart creditsStart_;
};
