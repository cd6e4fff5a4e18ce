#pragma once
// What any user may read of an NVMe controller in sysfs (class/nvme/nvmeN): its model, serial
// number and firmware revision, and the composite temperature its hwmon sensor gives
// (hwmonM/temp1_input, in thousandths of a degree Celsius). Quillaro shows them for a drive
// whose identify data and health log it cannot read without the NVMe helper.

#include "DriverKit.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform::nvme {

// An identify page holding only the three texts, space-padded into their fields as a
// controller writes them; nothing when sysfs has no model for the controller.
std::optional<NvmeIdentifyData> IdentifyFromSysfs(const std::filesystem::path& controller);

// The sensor's reading rounded to whole degrees; nothing without a sensor or a reading.
std::optional<std::int32_t> SensorCelsius(const std::filesystem::path& controller);

} // namespace platform::nvme
