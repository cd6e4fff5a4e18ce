#pragma once
// The NT family's names of the disks at the four positions, "\\.\PhysicalDrive0" to
// "\\.\PhysicalDrive3", as every disk back end reads them (letter case aside, as Windows does).

#include "AsciiCase.h"
#include "DriverKit.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kPhysicalDrivePrefix = "\\\\.\\PhysicalDrive";

inline std::string PhysicalDrivePath(int position)
{
    return std::string(kPhysicalDrivePrefix) + std::to_string(position);
}

// The position a path names; nothing for any other path, PhysicalDrive4 and beyond included.
inline std::optional<int> PhysicalDrivePosition(std::string_view path)
{
    if (path.size() != kPhysicalDrivePrefix.size() + 1 ||
        !EqualsIgnoringAsciiCase(path.substr(0, kPhysicalDrivePrefix.size()), kPhysicalDrivePrefix))
        return std::nullopt;
    const int number = path.back() - '0';
    if (number < 0 || number >= kPositionCount)
        return std::nullopt;
    return number;
}

} // namespace platform
