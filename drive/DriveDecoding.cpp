/*
 * Turns a read's sectors into a DriveReport. DecodeDriveReport dispatches on the kind: an NVMe
 * drive goes to the NVMe decoders, and an ATA drive goes through identify, then values, then
 * thresholds. Thresholds must come after values, because they are attached to the records the
 * values step created. A sector that is absent skips its step. ATA words are little-endian, and
 * their text is stored with the two characters of each word swapped.
 */
#include "DriveDecoding.h"

#include "AttributeNames.h"
#include "DriveText.h"
#include "NvmeDecoding.h"

#include <span>

namespace {

// Where a values entry keeps its six raw bytes.
constexpr std::size_t kRawValueStart = 5;
// Bytes 5 to 10 are the raw value; byte 11 is kept as Reserved.
constexpr std::size_t kRawValueEnd = 11;

// Only words 0 to 127 of the identify data are taken from the sector.
std::span<const BYTE, IDENTIFY_COPIED_LENGTH> IdentifyWords(const Sector& identify)
{
    // first<N>() is checked at compile time against the span's fixed extent.
    return std::span(identify).first<IDENTIFY_COPIED_LENGTH>();
}

std::string IdentifyText(std::span<const BYTE> words, std::size_t offset, std::size_t length)
{
    const auto text = words.subspan(offset, length);
    // The offsets passed in are in bytes. Per ATA, the serial number is words 10–19 (byte 20,
    // length 20), firmware is words 23–26 (byte 46, length 8) and model is words 27–46 (byte 54,
    // length 40).
    return SwapCharPairs({reinterpret_cast<const char*>(text.data()), text.size()});
}

std::int32_t IdentifyWord(std::span<const BYTE> words, std::size_t word)
{
    // Low byte first: bytes 0x3F, 0x00 give 63.
    return words[2 * word] | words[2 * word + 1] << 8;
}

std::span<const BYTE> TableEntry(const Sector& table, std::size_t index)
{
    // Entry i begins SMART_FIRST_ENTRY_OFFSET + i × SMART_ENTRY_LENGTH bytes into the sector.
    return std::span(table).subspan(SMART_FIRST_ENTRY_OFFSET + SMART_ENTRY_LENGTH * index,
                                    SMART_ENTRY_LENGTH);
}

} // namespace

void DecodeIdentify(const Sector& identify, DriveReport& report)
{
    const auto words = IdentifyWords(identify);
    report.SerialNumber = IdentifyText(words, 20, 20);
    report.Firmware = IdentifyText(words, 46, 8);
    report.Model = IdentifyText(words, 54, 40);
    report.Cylinders = IdentifyWord(words, 1);
    report.Heads = IdentifyWord(words, 3);
    report.SectorsPerTrack = IdentifyWord(words, 6);
}

void DecodeAttributeValues(const Sector& values, DriveReport& report)
{
    // The name table is built on every call.
    const AttributeNames names = AttributeNames::Build();
    report.Attributes.reserve(SMART_TABLE_ENTRIES);
    for (std::size_t i = 0; i < SMART_TABLE_ENTRIES; ++i) {
        const auto entry = TableEntry(values, i);
        if (entry[0] == 0)
            continue; // an empty entry; later ones may still be in use
        SmartAttribute attribute;
        attribute.Id = entry[0];
        // The name table is keyed by the id's decimal text; id 194 looks up "194".
        const std::string key = std::to_string(attribute.Id);
        const auto name = names.Find(key);
        attribute.Name = name ? std::string(*name) : "Unknown value (" + key + ")";
        attribute.NameUnknown = !name;
        attribute.StatusFlags = static_cast<std::uint16_t>(entry[1] | entry[2] << 8);
        attribute.CurrentValue = entry[3];
        attribute.WorstValue = entry[4];
        // Bytes are read from 10 down to 5, so byte 10 ends up highest. Byte 5 = 0x01 and byte 6 =
        // 0x02, with the others zero, give 0x0201 = 513.
        for (std::size_t byte = kRawValueEnd; byte-- > kRawValueStart;)
            attribute.RawValue = attribute.RawValue << 8 | entry[byte];
        attribute.Reserved = entry[kRawValueEnd];
        report.Attributes.push_back(std::move(attribute));
    }
    // This counts the records kept, not the table's slots.
    report.AttributeCount = static_cast<std::uint8_t>(report.Attributes.size());
}

void DecodeAttributeThresholds(const Sector& thresholds, DriveReport& report)
{
    for (std::size_t i = 0; i < SMART_TABLE_ENTRIES; ++i) {
        const auto entry = TableEntry(thresholds, i);
        if (entry[0] == 0)
            continue;
        // Only the first record with a matching id gets the threshold.
        for (SmartAttribute& attribute : report.Attributes) {
            if (attribute.Id == entry[0]) {
                attribute.Threshold = entry[1]; // a later entry with the same id wins
                break;
            }
        }
    }
}

DriveReport DecodeDriveReport(const DriveSectors& sectors)
{
    DriveReport report;
    // No kind is set, so the report keeps its defaults.
    if (sectors.Kind == DriveKind::NotInstalled)
        return report;
    report.Kind = sectors.Kind;
    if (sectors.Kind == DriveKind::NvmeDrive) {
        if (sectors.NvmeIdentify)
            DecodeNvmeIdentify(*sectors.NvmeIdentify, report);
        if (sectors.NvmeHealth)
            report.Health = DecodeNvmeHealthLog(*sectors.NvmeHealth);
        // An NVMe drive never reaches the ATA steps below.
        return report;
    }
    if (sectors.Identify)
        DecodeIdentify(*sectors.Identify, report);
    if (sectors.Values)
        DecodeAttributeValues(*sectors.Values, report);
    if (sectors.Thresholds)
        DecodeAttributeThresholds(*sectors.Thresholds, report);
    return report;
}
