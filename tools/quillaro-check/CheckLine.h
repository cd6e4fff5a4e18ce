#pragma once
// The line the check prints for one drive.

#include "DriveCheck.h"

#include <string>

// "Primary Master: /dev/sda, ST9100821AS, serial 5NJ0ABCD, GOOD, 34 °C, no value dropped";
// the end reads "dropped: Raw Read Error Rate, Spin Up Time" after a drop, and the temperature
// "temperature unknown" for a drive that reports none. No line end.
std::string CheckLine(const DriveCheck& check);
