/*
 * Builds the dump tool's text for one drive position. The text opens with a line giving the
 * position name and drive kind, plus any shortfall the back end noted. Identify fields follow only
 * for IDE and NVMe drives, each aligned through AppendField. An NVMe drive then gets its
 * temperature and health-log rows. An IDE drive gets geometry, temperature, smartctl's model
 * family and names, and the attribute table. RegisterAnswersText is a separate block that formats
 * the power mode and SMART verdict from the raw sectors.
 */
#include "DumpText.h"

#include "AttributeLine.h"
#include "DriveText.h"
#include "MissingHealthLog.h"
#include "NvmeRows.h"
#include "RawValueFormats.h"
#include "Temperature.h"

#include <algorithm>
#include <cstdio>

void AppendField(std::string& text, std::string_view label, std::string_view value)
{
    text += "  ";
    text += label;
    // Pads the label to 19 characters, so with the two-space indent every value starts at column
    // 21; "Firmware" (8) gets 11 spaces. A label must be at most 19 characters.
    text.append(19 - label.size(), ' ');
    text += value;
    text += '\n';
}

namespace {

void AppendTemperature(std::string& text, std::optional<std::int32_t> celsius)
{
    // No line at all when no temperature is known.
    if (celsius)
        AppendField(text, "Temperature", std::to_string(*celsius) + " \u00B0C");
}

void AppendTemperature(std::string& text, const DriveReport& report)
{
    AppendTemperature(text, DriveTemperature(report));
}

void AppendNvmeDrive(std::string& text, const DriveReport& report,
                     const platform::PositionNote& note)
{
    // Without a health log the back end's note supplies the sensor temperature and says why the
    // log is missing, and no rows follow.
    if (!report.Health) {
        AppendTemperature(text, note.SensorCelsius);
        AppendField(text, "Health log", HealthLogField(note));
        return;
    }
    AppendTemperature(text, report);
    text += "  " + AttributeHeaderLine() + '\n';
    for (const NvmeRow& row : NvmeHealthRows(*report.Health))
        text += "  " + FormatNvmeRowLine(row) + '\n';
}

void AppendSmartctlNames(std::string& text, const DriveReport& report,
                         const DriveDescription& smartctl)
{
    text += "  smartctl's names:\n";
    for (const SmartAttribute& attribute : report.Attributes) {
        std::string id = std::to_string(attribute.Id);
        std::string name = smartctl.NameOf(attribute.Id);
        // Right-aligns the id in three columns, so 9 becomes "  9".
        id.insert(0, 3 - id.size(), ' ');
        // Pads the name to 24 characters but always leaves at least one space. "Power_On_Minutes"
        // (16) gets 8 spaces, while a 30-character name gets just one.
        name.resize(std::max<std::size_t>(name.size() + 1, 24), ' ');
        // The drive database's definition is looked up by the attribute's id, so it decides how
        // the raw value is printed.
        text += "    " + id + ' ' + name +
                RawValueText(smartctl.Definitions[attribute.Id], attribute) + '\n';
    }
}

} // namespace

std::string DumpText(std::string_view positionName, const DriveReport& report,
                     const platform::PositionNote& note, const DriveDescription* smartctl)
{
    std::string text(positionName);
    text += " : ";
    text += DriveKindText(report.Kind);
    if (!note.Shortfall.empty()) // what the window's drive line says in its tooltip
        text += " (" + note.Shortfall + ")";
    text += '\n';
    // The window shows nothing but the kind for an ATAPI device or an empty position.
    if (report.Kind != DriveKind::IdeDrive && report.Kind != DriveKind::NvmeDrive)
        return text;

    AppendField(text, "Model", PrintableDriveText(report.Model));
    AppendField(text, "Firmware", PrintableDriveText(report.Firmware));
    AppendField(text, "Serial Number", PrintableDriveText(report.SerialNumber));
    if (report.Kind == DriveKind::NvmeDrive) {
        AppendNvmeDrive(text, report, note);
        return text;
    }
    AppendField(text, "Cylinders", std::to_string(report.Cylinders));
    AppendField(text, "Heads", std::to_string(report.Heads));
    AppendField(text, "Sectors per Track", std::to_string(report.SectorsPerTrack));
    AppendField(text, "Attributes", std::to_string(report.AttributeCount));
    AppendTemperature(text, report);
    if (smartctl != nullptr && !smartctl->ModelFamily.empty())
        AppendField(text, "Model Family", smartctl->ModelFamily);
    // A drive with no attributes gets neither the smartctl names block nor the table header.
    if (report.Attributes.empty())
        return text;
    if (smartctl != nullptr)
        AppendSmartctlNames(text, report, *smartctl);
    text += "  " + AttributeHeaderLine() + '\n';
    for (const SmartAttribute& attribute : report.Attributes)
        text += "  " + FormatAttributeLine(attribute) + '\n';
    return text;
}

std::string RegisterAnswersText(const DriveSectors& sectors)
{
    std::string text;
    if (sectors.Kind != DriveKind::IdeDrive)
        return text;
    if (sectors.PowerMode) {
        const BYTE mode = *sectors.PowerMode;
        char hex[8];
        // Writes at most " (FFh)" plus its terminator, 7 bytes, which fits the 8-byte buffer.
        std::snprintf(hex, sizeof hex, " (%02Xh)", mode);
        // A byte matching none of the three power constants still shows its hex, e.g. "unknown
        // (12h)".
        const std::string_view name = mode == ATA_POWER_STANDBY  ? "standby"
                                      : mode == ATA_POWER_IDLE   ? "idle"
                                      : mode == ATA_POWER_ACTIVE ? "active"
                                                                 : "unknown";
        AppendField(text, "Power Mode", std::string(name) + hex);
    }
    if (sectors.SmartStatusAsked) {
        // passed is empty in two cases: the drive gave no answer, or SmartStatusPassed found
        // neither verdict. The first case is told apart by testing SmartStatus itself.
        const auto passed =
            sectors.SmartStatus ? SmartStatusPassed(*sectors.SmartStatus) : std::nullopt;
        AppendField(text, "SMART Status",
                    !sectors.SmartStatus ? "not answered"
                    : !passed            ? "neither PASSED nor FAILING"
                    : *passed            ? "PASSED"
                                         : "FAILING");
    }
    return text;
}
