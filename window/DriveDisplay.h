#pragma once
// The drive display of the "HDD Specifics" tab: the drive line and the figures beside their
// captions, from the record of the drive shown (ShownDrive.h).

#include "Form1State.h"

// Label12 and Label4(0) to Label4(6) from the record; the values are empty without an IDE drive.
void ShowDriveCaptions(Form1State& form);
