#include "ShownDrive.h"

#include "DriveText.h"

#include <utility>

std::string GeometryText(const DriveFigures& drive, std::int32_t value)
{
    return drive.HasGeometry ? std::to_string(value) : std::string();
}

ShownDrive ShownDriveOf(std::string position, const DriveReport& report, std::string capacity)
{
    ShownDrive shown{std::move(position) + std::string(DriveKindText(report.Kind)), std::nullopt};
    if (report.Kind == DriveKind::IdeDrive || report.Kind == DriveKind::NvmeDrive)
        // Shown as the console tools print them: no drive's text can break a label's line,
        // or steer the terminal of whoever prints the report.
        shown.Figures = DriveFigures{PrintableDriveText(report.Model),
                                         PrintableDriveText(report.Firmware),
                                         PrintableDriveText(report.SerialNumber),
                                         report.Cylinders,
                                         report.Heads,
                                         report.SectorsPerTrack,
                                         std::move(capacity),
                                         report.Kind == DriveKind::IdeDrive};
    return shown;
}

std::string TwoLineToolTip(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return first + second;
    return first + "\n" + second;
}
