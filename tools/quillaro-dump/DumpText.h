#pragma once
// The dump tool's text for one position.

#include "DriveDatabase.h"
#include "DriveSectors.h"
#include "mSMARTCall.h"

#include <string>
#include <string_view>

// "Primary Master : IDE Drive" and, for an IDE or NVMe drive, its identify fields, temperature
// and attribute or health-log lines. `note` is what the back end noted of the position: for an
// NVMe drive read only in part, what is missing (after the kind: the window says it in the
// drive line's tooltip) and the temperature of its sensor. With `smartctl`, an ATA drive's
// model family (after its temperature) and, before the window's table, each attribute by smartctl's
// name with its raw value as smartctl prints it:
//
//   Model Family       Maxtor DiamondMax 60 ATA 100
//   smartctl's names:
//       9 Power_On_Minutes         2016h+57m
std::string DumpText(std::string_view positionName, const DriveReport& report,
                     const platform::PositionNote& note = {},
                     const DriveDescription* smartctl = nullptr);

// One field of a position's text, its value in the column after the longest label:
//
//   Firmware           3.CME
void AppendField(std::string& text, std::string_view label, std::string_view value);

// An ATA drive's answers in its registers, as fields: its power mode before it was read and its
// own verdict, each only when asked ("not answered" when refused):
//
//   Power Mode         standby (00h)
//   SMART Status       PASSED
std::string RegisterAnswersText(const DriveSectors& sectors);
