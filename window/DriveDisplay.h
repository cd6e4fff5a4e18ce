#pragma once
// The drive display of the "HDD Specifics" tab: the record of a drive read at a position, and
// the captions made from it.

#include "Form1State.h"
#include "mSMARTCall.h"

#include <string>

// The record of `report`: the drive line is `position` ("Primary Master : ", empty off the four
// positions) followed by the kind of drive; an IDE or NVMe drive adds its figures with
// `capacity`.
ShownDrive ShownDriveOf(std::string position, const DriveReport& report, std::string capacity);

// A geometry figure as shown: blank for a drive without geometry.
std::string GeometryText(const IdeDriveFigures& drive, std::int32_t value);

// Label12 and Label4(0) to Label4(6) from the record; the values are empty without an IDE drive.
void ShowDriveCaptions(Form1State& form);

// A tooltip of two lines, either of which may be empty, and so may the tooltip: a position
// button's shows the device node behind it, then what stood in the way of reading it; the
// drive line's what a partial read is missing, then the temperature that stands in.
std::string TwoLineToolTip(const std::string& first, const std::string& second);
