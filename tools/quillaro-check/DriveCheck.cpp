#include "DriveCheck.h"

#include "DriveText.h"
#include "SavedState.h"
#include "ShownAttributes.h"
#include "SmartctlAttributes.h"
#include "ValueDrops.h"

#include <algorithm>

namespace {

std::vector<CheckedAttribute> CheckedAttributes(const DriveReport& report)
{
    std::vector<CheckedAttribute> attributes;
    for (std::size_t i = 0; i < report.Attributes.size(); ++i) {
        const SmartAttribute& record = report.Attributes[i];
        const AttributeRawBytes raw =
            i < report.RawBytes.size() ? report.RawBytes[i] : AttributeRawBytes{};
        attributes.push_back({record, SmartctlRawValue(record.Id, raw)});
    }
    return attributes;
}

// The drive's temperature from its raw value: 194 (Temperature_Celsius), else 190 (Airflow).
std::optional<int> TemperatureOf(const std::vector<CheckedAttribute>& attributes)
{
    for (const std::uint8_t id : {std::uint8_t{194}, std::uint8_t{190}}) {
        for (const CheckedAttribute& attribute : attributes)
            if (attribute.Record.Id == id)
                return static_cast<int>(attribute.RawValue);
    }
    return std::nullopt;
}

bool ThresholdsKept(const std::vector<CheckedAttribute>& attributes)
{
    return std::ranges::none_of(attributes, [](const CheckedAttribute& attribute) {
        const SmartAttribute& record = attribute.Record;
        const bool preFailure = (record.StatusFlags & 0x0001) != 0;
        return preFailure && record.Threshold != 0 && record.CurrentValue <= record.Threshold;
    });
}

} // namespace

DriveCheck CheckDrive(DriveSlot position, std::string device, const DriveReport& report,
                      const SavedDrive* previous)
{
    DriveCheck check;
    check.Position = position;
    check.Device = std::move(device);
    check.Model = TrimmedDriveText(report.Model);
    check.SerialNumber = TrimmedDriveText(report.SerialNumber);
    check.Firmware = TrimmedDriveText(report.Firmware);
    check.Rows = ShownRowsOf(report);
    check.Grade = RateDriveHealth(check.Rows);
    if (previous != nullptr && previous->SerialNumber == check.SerialNumber)
        check.Dropped = CheckValueDrops(previous->Lines, check.Rows);
    check.Attributes = CheckedAttributes(report);
    check.ThresholdsKept = ThresholdsKept(check.Attributes);
    check.TemperatureCelsius = TemperatureOf(check.Attributes);
    return check;
}

SavedDrive SavedDriveOf(const DriveCheck& check)
{
    SavedDrive saved{check.SerialNumber, {}};
    for (const ShownRow& row : check.Rows)
        saved.Lines.push_back(SavedLineOf(row));
    return saved;
}
