#pragma once
// Drive temperatures in degrees Celsius: an NVMe drive's composite temperature, reported in
// kelvin, and the ATA attributes that carry one in their raw value.

#include "mSMARTCall.h"

#include <cstdint>
#include <optional>

// Kelvin to degrees Celsius; nothing for 0, which a sensor without a reading reports, nor for
// any other reading below 0 degrees Celsius, where no drive is made to run.
std::optional<std::int32_t> CelsiusFromKelvin(std::uint16_t kelvin);

// The temperature an ATA attribute carries: the low byte of the raw value of attribute 194
// (temperature) or 190 (airflow temperature), the byte the drives keep degrees Celsius in;
// nothing for another id or a byte of 0.
std::optional<std::int32_t> AttributeTemperature(const SmartAttribute& attribute);

// The drive's temperature: an NVMe drive's composite; an ATA drive's attribute 194, or 190 when
// 194 gives none; nothing when the drive reports no reading.
std::optional<std::int32_t> DriveTemperature(const DriveReport& report);
