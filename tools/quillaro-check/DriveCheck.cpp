#include "DriveCheck.h"

#include "DriveText.h"
#include "SavedState.h"
#include "ShownAttributes.h"
#include "SmartctlAttributes.h"
#include "Temperature.h"
#include "ValueDrops.h"

#include <algorithm>

namespace {

std::vector<CheckedAttribute> CheckedAttributes(const DriveReport& report)
{
    std::vector<CheckedAttribute> attributes;
    for (const SmartAttribute& record : report.Attributes)
        attributes.push_back({record, SmartctlRawValue(record.Id, record.RawValue)});
    return attributes;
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
    check.Kind = report.Kind;
    check.Attributes = CheckedAttributes(report);
    check.Health = report.Health;
    if (check.Kind != DriveKind::NvmeDrive)
        check.Healthy = ThresholdsKept(check.Attributes);
    else if (check.Health)
        check.Healthy = check.Health->CriticalWarning == 0;
    check.TemperatureCelsius = DriveTemperature(report);
    return check;
}

SavedDrive SavedDriveOf(const DriveCheck& check)
{
    SavedDrive saved{check.SerialNumber, {}};
    for (const ShownRow& row : check.Rows)
        saved.Lines.push_back(SavedLineOf(row));
    return saved;
}
