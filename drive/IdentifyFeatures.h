#pragma once
// What smartctl reads from the far half of an ATA drive's IDENTIFY DEVICE sector, beyond the
// words the window takes: the rotation rate and whether S.M.A.R.T. is supported and enabled.

#include "DriverKit.h"

#include <cstdint>

// Word 217: 1 a solid-state drive, above 1 revolutions per minute, 0 not reported.
std::uint16_t RotationRate(const Sector& identify);

// Words 82 and 85, bit 0, where words 83 and 87 say they hold valid bits (bits 15-14 = 01).
struct SmartSupport {
    bool Available = false;
    bool Enabled = false;
};
SmartSupport SmartSupportOf(const Sector& identify);
