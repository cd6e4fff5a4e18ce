#include "mSMARTCall.h"

#include "AttributeNames.h"
#include "SmartRequests.h"

#include <cstring>

using namespace smart_requests;

namespace {

std::string IdentifyText(const BYTE* identify, std::size_t offset, std::size_t length)
{
    return SwapCharPairs({reinterpret_cast<const char*>(identify) + offset, length});
}

std::int32_t IdentifyWord(const BYTE* identify, std::size_t word)
{
    return identify[2 * word] | identify[2 * word + 1] << 8;
}

bool IdentifyDrive(HANDLE device, BYTE command, DriveSlot slot, DriveReport& report)
{
    OutputRecord out;
    if (!ReceiveDriveData(device, IdentifyCommand(command, slot), out))
        return false;

    std::array<BYTE, IDENTIFY_COPIED_LENGTH> identify;
    std::memcpy(identify.data(), out.data() + SENDCMDOUT_HEADER_LENGTH, identify.size());
    report.Model = IdentifyText(identify.data(), 54, 40);
    report.Firmware = IdentifyText(identify.data(), 46, 8);
    report.SerialNumber = IdentifyText(identify.data(), 20, 20);
    report.Cylinders = IdentifyWord(identify.data(), 1);
    report.Heads = IdentifyWord(identify.data(), 3);
    report.SectorsPerTrack = IdentifyWord(identify.data(), 6);
    return true;
}

const BYTE* TableEntry(const OutputRecord& out, std::size_t index)
{
    return out.data() + SMART_FIRST_ENTRY_OFFSET + SMART_ENTRY_LENGTH * index;
}

bool ReadAttributeValues(HANDLE device, DriveSlot slot, const AttributeNames& names,
                         DriveReport& report)
{
    OutputRecord out;
    const bool accepted = ReceiveDriveData(device, SmartDataCommand(READ_ATTRIBUTES, slot), out);
    report.Attributes.reserve(SMART_TABLE_ENTRIES);
    for (std::size_t i = 0; i < SMART_TABLE_ENTRIES; ++i) {
        const BYTE* entry = TableEntry(out, i);
        if (entry[0] == 0)
            continue; // an empty entry; later ones may still be in use
        SmartAttribute attribute;
        attribute.Id = entry[0];
        const std::string key = std::to_string(attribute.Id);
        const auto name = names.Find(key);
        attribute.Name = name ? std::string(*name) : "Unknown value (" + key + ")";
        attribute.StatusFlags = static_cast<std::uint16_t>(entry[1] | entry[2] << 8);
        attribute.CurrentValue = entry[3];
        attribute.WorstValue = entry[4];
        report.Attributes.push_back(std::move(attribute));
    }
    report.AttributeCount = static_cast<std::uint8_t>(report.Attributes.size());
    return accepted;
}

bool ReadAttributeThresholds(HANDLE device, DriveSlot slot, DriveReport& report)
{
    OutputRecord out;
    const bool accepted = ReceiveDriveData(device, SmartDataCommand(READ_THRESHOLDS, slot), out);
    for (std::size_t i = 0; i < SMART_TABLE_ENTRIES; ++i) {
        const BYTE* entry = TableEntry(out, i);
        if (entry[0] == 0)
            continue;
        for (SmartAttribute& attribute : report.Attributes) {
            if (attribute.Id == entry[0]) {
                attribute.Threshold = entry[1]; // a later entry with the same id wins
                break;
            }
        }
    }
    return accepted;
}

DriveReport ReadPreparedDrive(HANDLE device, DriveSlot slot, DriveKind kind)
{
    DriveReport report;
    report.Kind = kind;
    const AttributeNames names = AttributeNames::Build();
    // The three reads are not checked: a refused one leaves its fields empty.
    IdentifyDrive(device, ID_CMD, slot, report);
    ReadAttributeValues(device, slot, names, report);
    ReadAttributeThresholds(device, slot, report);
    return report;
}

} // namespace

DriveReport ReadDrive(DriveSlot slot)
{
    try {
        const DeviceHandle device(OpenDrive(slot));
        if (!device.IsOpen())
            return {};
        const DriveKind kind = PrepareDrive(device.Get(), slot);
        if (kind == DriveKind::NotInstalled)
            return {};
        return ReadPreparedDrive(device.Get(), slot, kind);
    } catch (...) {
        return {}; // out of memory while building the report: report nothing rather than fail
    }
}

std::string SwapCharPairs(std::string_view text)
{
    std::string result(text.size(), ' ');
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        result[i] = text[i + 1];
        result[i + 1] = text[i];
    }
    return result;
}
