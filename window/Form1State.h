#pragma once
// Everything the main window holds: the window-state fields the other parts of the program
// read and write, and every control with its design properties, under its design name with a
// word on what it shows or does (doc/design-names.md lists them all). Plain data, no
// behaviour; Form1 (Form1.h) runs the operations on it and the views render it.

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
    std::uint8_t SelectedDrive = 0;   // DriveSlot + 1 of the last IDE drive shown
    std::uint8_t IntervalMinutes = 0; // Slider1's value: minutes between re-reads, 0 for none
    std::int16_t CheckTicks = 0;      // the interval in Timer2's ticks (CheckTimer.h)
    std::uint8_t WarnOnDrop = 0;      // Check2's value
    std::uint8_t SaveHtmlReport = 0;  // Check1's value
    std::uint8_t RowsShown = 0;
    std::vector<ShownRow> ShownRows;     // the attribute rows of the last IDE drive shown
    std::vector<std::string> SavedLines; // the state file's lines, as last read
    std::int32_t TotalVolumeMB = 0;      // the listed volumes' sizes added up

    // What the "HDD Specifics" tab shows, kept as records: Label12, Label4(0) to Label4(6),
    // Label3 and the HTML report are made from Drive; List1's lines and tooltips from
    // ListedVolumes, one record a line, and a click on a line reads its volume's details.
    ShownDrive Drive;
    std::vector<ListedVolume> ListedVolumes;

    // The window itself, Form1: caption "Quillaro v1.0", a fixed border, no taskbar button.
    // Loaded from the Load event until it is unloaded, which ends the program; shown only while
    // Visible.
    std::string Caption;
    Twips Width = 0; // outer size, border and caption included
    Twips Height = 0;
    bool Loaded = false;
    bool Visible = false;
    bool ShowInTaskbar = false; // the notification-area icon is the way back to the window
    FormWindowState WindowState = FormWindowState::Normal;
    // "&SysTray", the notification-area icon's popup menu, never shown in a menu bar:
    // mPopRestore "&Restore" brings the window back, mPopExit "&Exit" ends the program.
    Menu mPopupSys;

    // The timers, never shown.
    Control Timer1; // 5 s, one shot: saves the settings once the interval slider has been moved
    Control Timer2; // every 10 s: counts towards the periodic re-read of the drive and drop check
    Control Timer3; // every 10 ms: moves the About tab's credits up
    Control Timer4; // every 60 s: renews the uptime line, Label37

    // The tab control; its Value is the current tab: 0 "HDD Specifics", 1 "S.M.A.R.T. Values",
    // 2 "About". Choosing the About tab starts the credits again from below.
    Control SSTab1;
    std::array<std::string, 3> TabCaptions;

    // Tab 0, "HDD Specifics": six frames with blue captions.
    Control Frame1;  // " Select HDD ": the drive positions, Option1
    Control Frame2;  // " Manufacturer ": the maker's name, Label3
    Control Frame8;  // " S.M.A.R.T. Status ": the health bar Shape1 and the grade Label39
    Control Frame3;  // " HDD Information ": the drive line, model, capacity, firmware, serial
    Control Frame10; // " Logical Information ": the geometry and one volume's sector figures
    Control Frame9;  // " Volume Information ": the volume list List1 under its headers Label29
    // The help pictures in the frames' top right corners, in the order Frame1, Frame2, Frame8,
    // Frame9, Frame3, Frame10; a click shows the frame's help text in a message box.
    std::array<Control, 6> Image1;
    // The drive positions "Primary Master", "Primary Slave", "Secondary Master" and "Secondary
    // Slave"; a click reads and shows the drive there.
    std::array<Control, 4> Option1;
    Control Label3;                // the maker's name, in a font, size and place of its own
    std::array<Control, 4> Shape1; // the health bar, Shape1[0] on top: the grade's bar is lit
    Control Label39;               // the grade: "GOOD", "FAIR", "POOR" or "CRITICAL"
    Control Label12;               // the drive line: "Primary Master : IDE Drive"
    // The captions of the two information frames; each value sits beside its caption in Label4.
    Control Label1;                // "Model:"
    Control Label33;               // "Capacity:", the sizes of all listed volumes together
    Control Label5;                // "Firmware:"
    Control Label2;                // "Serial Number:"
    Control Label6;                // "Cylinders:"
    Control Label7;                // "Heads:"
    Control Label8;                // "Sectors per Track:"
    Control Label34;               // "Bytes per Sector:", of the volume chosen in List1
    Control Label35;               // "Sectors per Cluster:", of the volume chosen in List1
    std::array<Control, 9> Label4; // the values beside those captions, indexed by Label4Index
    Control List1;                 // one line per fixed volume; a click shows its sector figures
    // The volume list's column headers: "Vol.", "Label", "Serial", "File Sys.", "Total MB",
    // "Free MB", "% Used".
    std::array<Control, 7> Label29;
    Control Label37; // the uptime line: how long the system has been running

    // Tab 1, "S.M.A.R.T. Values".
    Control Label38; // column header "I.D."
    Control Label13; // column header "Attribute Name"
    Control Label14; // column header "Current Value"
    Control Label15; // column header "Threshold"
    Control Label16; // column header "Worst Value"
    Control Text1;   // the attribute table under those headers, read-only
    Control Frame11; // " Options ": the three settings below, in three frames of their own
    Control Frame4;  // the interval: Slider1 and the labels around it
    Control Frame6;  // the drop warning: Check2
    Control Frame5;  // the HTML report: Check1
    Control Slider1; // the interval, 0 to 60 minutes between re-reads; 0 switches monitoring off
    Control Label9;  // "Monitor S.M.A.R.T. Values Every", before the interval
    Control Label10; // the interval in digits
    Control Label11; // the unit after it: "Minute" or "Minutes"
    Control Label17; // "Automatic Monitoring Off", in red, shown only while the interval is 0
    // "Display Warning Message If S.M.A.R.T. Values Drop": the drop warning on or off.
    Control Check2;
    // "Save Latest S.M.A.R.T. Values as HTML Document In Program Path": the report on or off.
    Control Check1;

    // Tab 2, "About".
    // The looping animation of a turning disk; its Value is the frame on show.
    Control ShockwaveFlash1;
    Control Picture2;      // the frame of the credits' window
    Control creditsbox;    // the credits' window, which cuts off what lies outside it
    Control creditsscroll; // carries the credit lines; Timer3 moves it up through creditsbox
    // The credit lines, top to bottom.
    Control Label28; // the web site, in red
    Control Label18; // "Quillaro v1.0"
    Control Label36; // the copyright line
    Control Label19; // the authors
    // The terms of use, lines 1 to 5; then where more tools wait, lines 1 to 3.
    Control Label21, Label22, Label20, Label23, Label27;
    Control Label26, Label25, Label24;
    Control Frame7;  // the frame of the web site's link text, Label40
    Control Label40; // the web site, in blue
    Control Label30; // the badge "S.M.A.R.T."
    Control Label31; // the badge "SYSTEM"
    Control Label32; // the badge "COMPLIANT"

    // Every control, each container before what it contains: the design lists each control
    // where it places it, so none can be placed and left out.
    std::vector<Control*> AllControls();
    std::vector<const Control*> AllControls() const;
};
