#pragma once
// Everything the main window holds: the window-state fields the other parts of the program
// read and write, and every control with its design properties. Plain data, no behaviour;
// Form1 (Form1.h) runs the operations on it and the Qt view renders it.

#include "Controls.h"
#include "ShownDrive.h"
#include "ShownRow.h"
#include "mVolumeInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Label4's elements: the value beside each caption of the two information frames.
namespace Label4Index {
enum : std::size_t {
    Model = 0,
    Firmware = 1,
    SerialNumber = 2,
    Cylinders = 3,
    Heads = 4,
    SectorsPerTrack = 5,
    Capacity = 6,
    BytesPerSector = 7,
    SectorsPerCluster = 8,
};
} // namespace Label4Index

struct Form1State {
    // Sets every control as designed; every window-state field starts at 0 or empty.
    Form1State();

    // Window-state fields. ShownRows holds entries 1 to RowsShown at indexes 0 to RowsShown - 1.
    std::uint8_t SelectedDrive = 0; // DriveSlot + 1 of the last IDE drive shown
    std::uint8_t IntervalMinutes = 0;
    std::int16_t CheckTicks = 0;
    std::uint8_t WarnOnDrop = 0;
    std::uint8_t SaveHtmlReport = 0;
    std::uint8_t RowsShown = 0;
    std::vector<ShownRow> ShownRows;
    std::vector<std::string> SavedLines;
    std::int32_t TotalVolumeMB = 0;

    // What the "HDD Specifics" tab shows, kept as records: Label12, Label4(0) to Label4(6),
    // Label3 and the HTML report are made from Drive; List1's lines and tooltips from
    // ListedVolumes, one record a line, and a click on a line reads its volume's details.
    ShownDrive Drive;
    std::vector<ListedVolume> ListedVolumes;

    // The window itself. Loaded from the Load event until it is unloaded, which ends the
    // program; shown only while Visible.
    std::string Caption;
    Twips Width = 0; // outer size, border and caption included
    Twips Height = 0;
    bool Loaded = false;
    bool Visible = false;
    bool ShowInTaskbar = false; // the notification-area icon is the way back to the window
    FormWindowState WindowState = FormWindowState::Normal;
    Menu mPopupSys; // the notification area's popup menu: mPopRestore, mPopExit

    Control Timer1, Timer2, Timer3, Timer4;

    // The tab control; its Value is the current tab.
    Control SSTab1;
    std::array<std::string, 3> TabCaptions;

    // Tab 0, "HDD Specifics".
    Control Frame1, Frame2, Frame8, Frame3, Frame10, Frame9;
    std::array<Control, 6> Image1; // the help pictures, one per frame
    std::array<Control, 4> Option1;
    Control Label3;                // the maker's name
    std::array<Control, 4> Shape1; // the health bar, Shape1[0] on top
    Control Label39;               // the grade
    Control Label12;               // the drive line
    Control Label1, Label33, Label5, Label2;
    Control Label6, Label7, Label8, Label34, Label35;
    std::array<Control, 9> Label4; // the value labels beside the captions
    Control List1;
    std::array<Control, 7> Label29; // the volume list's column headers
    Control Label37;                // the uptime line

    // Tab 1, "S.M.A.R.T. Values".
    Control Label38, Label13, Label14, Label15, Label16; // column headers
    Control Text1;                                       // the attribute table
    Control Frame11, Frame4, Frame6, Frame5;
    Control Slider1, Label9, Label10, Label11, Label17;
    Control Check2, Check1;

    // Tab 2, "About".
    Control ShockwaveFlash1; // the looping animation; its Value is the frame on show
    Control Picture2, creditsbox, creditsscroll;
    Control Label28, Label18, Label36, Label19;
    Control Label21, Label22, Label20, Label23, Label27;
    Control Label26, Label25, Label24;
    Control Frame7, Label40;
    Control Label30, Label31, Label32;

    // Every control, each container before what it contains: the design lists each control
    // where it places it, so none can be placed and left out.
    std::vector<Control*> AllControls();
    std::vector<const Control*> AllControls() const;
};
