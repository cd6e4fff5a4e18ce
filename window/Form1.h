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
    // An arrow key on Option1(Index) marks the next button round the group, back or forward,
    // which raises its Click. Returns the index of the button marked, which takes the focus.
    int StepOption1(int Index, bool Forward);
    void ClickCheckBox(const Control& Box); // a click or Space: toggles it, raises its Click
    void ClickImage1(int Index);
    void ChooseTab(int Tab); // a change of tab raises SSTab1_Click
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
    // The check boxes mirror their values into the monitoring options.
    void Check1_Click();
    void Check2_Click();
    void SSTab1_Click(int PreviousTab);
    void Timer1_Timer();
    void mPopRestore_Click();
    void mPopExit_Click();

    // Reads drive position Index (0 to 3) and shows it; any other Index shows "Not Installed".
    void ShowDrive(std::int16_t Index);
    void ClearDriveDisplay();
    // Names the maker of the drive whose trimmed model text is given, in Label3.
    void ShowManufacturer(std::string_view ModelText);

private:
    Form1State state_;
    Form1Services services_;
};
