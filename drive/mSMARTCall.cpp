#include "mSMARTCall.h"

#include "AttributeNames.h"
#include "Win32Disk.h"
#include "mSMARTDef.h"

#include <array>
#include <cstring>

namespace {

using OutputRecord = std::array<BYTE, SENDCMDOUT_DATA_LENGTH>;

// Closes the device on every way out of a read.
class DeviceHandle {
public:
    explicit DeviceHandle(HANDLE handle) : handle_(handle) {}
    ~DeviceHandle()
    {
        if (IsOpen())
            CloseHandle(handle_);
    }
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Asked afresh every time: the answer is never cached between or within reads.
bool IsNtFamily()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) != 0 && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

HANDLE OpenDrive(DriveSlot slot)
{
    if (IsNtFamily()) {
        const std::string path = "\\\\.\\PhysicalDrive" + std::to_string(slot);
        return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, 0);
    }
    // The 9x SMARTVSD driver serves every position; bDriveNumber picks one per command.
    return CreateFileA("\\\\.\\SMARTVSD", 0, 0, nullptr, CREATE_NEW, 0, 0);
}

bool GetDriverVersion(HANDLE device, GETVERSIONINPARAMS& version)
{
    version = {};
    DWORD returned = 0;
    return DeviceIoControl(device, SMART_GET_VERSION, nullptr, 0, &version, sizeof version,
                           &returned, nullptr) != 0;
}

// Bit 7 (the Secondary Slave's ATAPI bit) is never taken as set.
bool IsMapBitSet(BYTE map, int bit)
{
    if (bit == 7)
        return false;
    return (map & (1u << bit)) != 0;
}

// Only the 9x driver needs the slave bit; the NT driver addresses the device by number.
BYTE DataCommandDriveHead(DriveSlot slot)
{
    if (IsNtFamily())
        return DRIVE_HEAD_MASTER;
    return static_cast<BYTE>(DRIVE_HEAD_MASTER | ((slot & 1) != 0 ? DRIVE_HEAD_SLAVE_BIT : 0));
}

SENDCMDINPARAMS Command(DWORD bufferSize, BYTE features, BYTE cylLow, BYTE cylHigh,
                        BYTE driveHead, BYTE command, DriveSlot slot)
{
    SENDCMDINPARAMS in{};
    in.cBufferSize = bufferSize;
    in.irDriveRegs.bFeaturesReg = features;
    in.irDriveRegs.bSectorCountReg = 1;
    in.irDriveRegs.bSectorNumberReg = 1;
    in.irDriveRegs.bCylLowReg = cylLow;
    in.irDriveRegs.bCylHighReg = cylHigh;
    in.irDriveRegs.bDriveHeadReg = driveHead;
    in.irDriveRegs.bCommandReg = command;
    in.bDriveNumber = static_cast<BYTE>(slot);
    return in;
}

SENDCMDINPARAMS SmartDataCommand(BYTE subCommand, DriveSlot slot)
{
    return Command(READ_ATTRIBUTE_BUFFER_SIZE, subCommand, SMART_CYL_LOW, SMART_CYL_HI,
                   DataCommandDriveHead(slot), SMART_CMD, slot);
}

// Sends a data command; the output stays all zero when the driver refuses it.
bool ReceiveDriveData(HANDLE device, SENDCMDINPARAMS in, OutputRecord& out)
{
    out.fill(0);
    DWORD returned = 0;
    return DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, SENDCMDIN_LENGTH, out.data(),
                           SENDCMDOUT_DATA_LENGTH, &returned, nullptr) != 0;
}

bool EnableSmart(HANDLE device, DriveSlot slot)
{
    // The enable command never carries the slave bit, on either family.
    SENDCMDINPARAMS in = Command(0, ENABLE_SMART, SMART_CYL_LOW, SMART_CYL_HI,
                                 DRIVE_HEAD_MASTER, SMART_CMD, slot);
    std::array<BYTE, SENDCMDOUT_HEADER_LENGTH> out{};
    DWORD returned = 0;
    return DeviceIoControl(device, SMART_SEND_DRIVE_COMMAND, &in, SENDCMDIN_LENGTH, out.data(),
                           SENDCMDOUT_HEADER_LENGTH, &returned, nullptr) != 0;
}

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
    if (!ReceiveDriveData(device,
                          Command(IDENTIFY_BUFFER_SIZE, 0, 0, 0, DataCommandDriveHead(slot),
                                  command, slot),
                          out))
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

DriveReport ReadOpenDrive(const DeviceHandle& device, DriveSlot slot)
{
    GETVERSIONINPARAMS version;
    if (!GetDriverVersion(device.Get(), version))
        return {};
    if (!IsMapBitSet(version.bIDEDeviceMap, slot))
        return {};

    DriveReport report;
    report.Kind = IsMapBitSet(version.bIDEDeviceMap, slot + 4) ? DriveKind::AtapiDrive
                                                                : DriveKind::IdeDrive;
    if (!EnableSmart(device.Get(), slot))
        return {};

    const AttributeNames names = AttributeNames::Build();
    // The three reads are not checked: a refused one leaves its fields empty.
    IdentifyDrive(device.Get(), ID_CMD, slot, report);
    ReadAttributeValues(device.Get(), slot, names, report);
    ReadAttributeThresholds(device.Get(), slot, report);
    return report;
}

} // namespace

DriveReport ReadDrive(DriveSlot slot)
{
    if (slot < 0 || slot > 3)
        return {}; // no such position: nothing to open, and the map has no bit for it
    try {
        const DeviceHandle device(OpenDrive(slot));
        if (!device.IsOpen())
            return {};
        return ReadOpenDrive(device, slot);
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
