#pragma once
// The line the check prints for one drive.

#include "DriveCheck.h"

#include <string>

// "Primary Master: /dev/sda, ST9100821AS, serial 5NJ0R13A, WARNING (Start_Stop_Count failing
// now (old-age)), thresholds only, grade CRITICAL, 34 °C, no value dropped": the verdict with
// its reasons, "thresholds only" when the drive's own verdict was not had, then the window's
// grade. A drive with nothing to judge reads "health unknown" instead of verdict and grade; the
// temperature "temperature unknown" for a drive that reports none; the end "dropped: Raw Read
// Error Rate, Spin Up Time" after a drop. No line end.
std::string CheckLine(const DriveCheck& check);

// The drive database's firmware warning for the drive, on one line: "Primary Master: ST3500320AS
// firmware SD15: <the warning, its line ends as blanks>".
std::string FirmwareWarningLine(const DriveCheck& check);
