#pragma once
// The main window's behaviour: its event handlers and operations over Form1State. Plain C++;
// the Qt view forwards the user's clicks here and renders the state afterwards.

#include "Form1State.h"
#include "MessageBoxes.h"
#include "mSMARTCall.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Form1 {
public:
    using DriveReader = std::function<DriveReport(DriveSlot)>;

    // `decimalSeparator` is the user's, for the capacity line; `readDrive` is the drive-access
    // module unless a test stands in for it.
    explicit Form1(MessageBoxes& boxes, std::string decimalSeparator = ".",
                   DriveReader readDrive = ReadDrive);

    Form1State& State() { return state_; }
    const Form1State& State() const { return state_; }

    // Load event: the first-start path of the start-up sequence, showing Primary Master.
    // Restoring from the state file, the monitoring options, the volume list and the uptime
    // line join this sequence as they are built.
    void Load();

    // What the user does in the window, as the toolkit delivers it.
    void ClickOption1(int Index);  // marks the button; a newly marked one raises Option1_Click
    void ClickImage1(int Index);
    void ChooseTab(int Tab);       // a change of tab raises SSTab1_Click

    // Event handlers.
    void Option1_Click(std::int16_t Index);
    void Image1_Click(int Index);
    void SSTab1_Click(int PreviousTab);

    // Reads drive position Index (0 to 3) and shows it; any other Index shows "Not Installed".
    void ShowDrive(std::int16_t Index);
    void ClearDriveDisplay();
    // Names the maker of the drive whose trimmed model text is given, in Label3.
    void ShowManufacturer(std::string_view ModelText);

private:
    Form1State state_;
    MessageBoxes& boxes_;
    std::string decimalSeparator_;
    DriveReader readDrive_;
};
