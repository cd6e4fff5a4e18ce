/*
 * Builds the shown drive record and the small texts made from it: the drive line, printable
 * identify figures for IDE and NVMe drives, geometry figures and multi-line tooltips.
 */
#include "ShownDrive.h"

#include "DriveText.h"

#include <utility>

std::string GeometryText(const DriveFigures& drive, std::int32_t value)
{
    // A drive without geometry shows a blank caption, not 0.
    return drive.HasGeometry ? std::to_string(value) : std::string();
}

ShownDrive ShownDriveOf(std::string position, const DriveReport& report, std::string capacity)
{
    // Figures start empty and only the two kinds tested below fill them, so every other kind keeps
    // just its drive line.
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

std::string ToolTipLines(std::initializer_list<std::string_view> lines)
{
    std::string tip;
    for (const std::string_view line : lines) {
        // Empty lines are skipped before any separator is added, so a tooltip never has a blank
        // line or a leading or trailing newline.
        if (line.empty())
            continue;
        if (!tip.empty())
            tip += '\n';
        tip += line;
    }
    return tip;
}
