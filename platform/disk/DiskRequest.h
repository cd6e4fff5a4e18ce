#pragma once
// Every request that may ever reach a drive, in one table: what each is called, which drive
// family takes it, the registers or the NVMe query it is sent with, the driver call that asks
// for it, the bytes it reads, and the number each transport gives it on the wire. The ATA
// helper, the NVMe helper, the disk service and the simulated driver all take their requests
// from here; anything that is no row of the table is no request at all, so a bug or a hostile
// caller cannot send a drive a write, an erase or a firmware command. Pure data over the driver
// kit's values.
//
// A new request is a DiskRequest value and its row below (a number for each channel that
// carries it, the next free one; a request that changes the drive is marked ChangesDrive and
// is refused to every caller not granted that), then its answer on each transport that serves
// it: the Linux helper's devices (KernelAtaDevices, KernelNvmeDevices) and the simulated
// driver. The codec, the translation, the disk service and its client take it from the row.

#include "DriverKit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform::disk {

enum class DiskRequest : std::uint8_t {
    EnableSmart,           // SMART ENABLE OPERATIONS, no data
    Identify,              // IDENTIFY DEVICE, one sector in
    ReadSmartData,         // SMART READ DATA, one sector in
    ReadThresholds,        // SMART READ ATTRIBUTE THRESHOLDS, one sector in
    DriverVersion,         // SMART_GET_VERSION: the driver's capabilities and device map
    NvmeIdentify,          // the storage driver's NVMe query: Identify Controller (CNS 1)
    NvmeHealthLog,         // the storage driver's NVMe query: SMART / Health log (log identifier 2)
    SmartStatus,           // SMART RETURN STATUS: the drive's own verdict, in its output registers
    PowerMode,             // CHECK POWER MODE: standby, idle or active, in its output registers
    ReadSelfTestLog,       // SMART READ LOG of the self-test log (06h), one sector in
    StartShortSelfTest,    // SMART EXECUTE OFF-LINE IMMEDIATE, short self-test, off-line
    StartExtendedSelfTest, // ... the extended self-test, off-line
    StartConveyanceSelfTest,   // ... the conveyance self-test, off-line
    AbortSelfTest,             // ... abort the self-test running
    NvmeSelfTestLog,           // the storage driver's NVMe query: Device Self-test log (6)
    NvmeStartShortSelfTest,    // the storage driver's protocol command: Device Self-test, short
    NvmeStartExtendedSelfTest, // ... extended
    NvmeAbortSelfTest,         // ... abort the self-test running
};

// Who answers a request: an ATA drive, an NVMe drive, or the driver itself.
enum class Family : std::uint8_t { Ata, Nvme, Driver };

// What a request does to the drive. Only reads are served unless a caller that holds the right
// to change the disk asks for more.
enum class Access : std::uint8_t { Read, ChangesDrive };

// Whether the caller's rights allow a request of `needed` access.
constexpr bool Allows(Access granted, Access needed)
{
    return needed == Access::Read || granted == Access::ChangesDrive;
}

// The taskfile registers of a 28-bit ATA command.
struct AtaRegisters {
    std::uint8_t features = 0;
    std::uint8_t sectorCount = 0;
    std::uint8_t lbaLow = 0;  // Sector Number
    std::uint8_t lbaMid = 0;  // Cylinder Low
    std::uint8_t lbaHigh = 0; // Cylinder High
    std::uint8_t device = 0;  // Drive/Head
    std::uint8_t command = 0;

    friend bool operator==(const AtaRegisters&, const AtaRegisters&) = default;
};

// The storage driver's protocol-specific NVMe query: Identify with a CNS, or Get Log Page with
// a log identifier; the driver builds the admin command itself.
struct NvmeQuery {
    DWORD dataType = 0;     // NVMeDataTypeIdentify or NVMeDataTypeLogPage
    DWORD requestValue = 0; // the CNS, or the log identifier
};

// An NVMe admin command the storage driver passes through as a protocol command
// (IOCTL_STORAGE_PROTOCOL_COMMAND); only Device Self-test is ever one.
struct NvmeCommand {
    BYTE opcode = 0;
    DWORD namespaceId = 0;
    DWORD dword10 = 0;
};

// The transports a request crosses, each numbering the requests it carries its own way.
enum class Channel : std::uint8_t { AtaHelper, NvmeHelper, DiskService };
constexpr std::size_t kChannelCount = 3;

struct RequestRow {
    DiskRequest request;
    std::string_view command; // as its standard names it; failed reads are noted under it
    std::string_view phrase;  // as a sentence names it: "the NVMe identify query"
    Family family;
    Access access;
    DWORD controlCode;      // the driver call that asks for it
    AtaRegisters registers; // an ATA request's registers, as the NT family's driver takes them
    NvmeQuery nvme;         // an NVMe request's query
    NvmeCommand admin;      // or the admin command it passes through
    DWORD dataLength;       // the bytes read from the drive
    DWORD outputLength;     // the driver's output buffer: its header, then the data
    std::array<std::uint8_t, kChannelCount> wireNumbers; // 0 where a channel does not carry it
};

namespace table {

constexpr std::uint8_t kNotCarried = 0;

// A SMART command: its sub-command in the features register and the signature the ATA standard
// requires in the cylinder registers.
constexpr AtaRegisters SmartRegisters(std::uint8_t subCommand)
{
    return {subCommand, 1, 1, SMART_CYL_LOW, SMART_CYL_HI, DRIVE_HEAD_MASTER, SMART_CMD};
}

constexpr DWORD AtaOutput(DWORD dataLength)
{
    return SENDCMDOUT_HEADER_LENGTH + dataLength;
}

constexpr DWORD NvmeOutput(DWORD dataLength)
{
    return NVME_QUERY_HEADER_LENGTH + dataLength;
}

// EXECUTE OFF-LINE IMMEDIATE with a self-test subcommand: no data either way.
constexpr AtaRegisters SelfTestRegisters(std::uint8_t subCommand)
{
    return {EXECUTE_OFFLINE_DIAGS, 0,        subCommand, SMART_CYL_LOW, SMART_CYL_HI,
            DRIVE_HEAD_MASTER,     SMART_CMD};
}

constexpr NvmeCommand DeviceSelfTest(DWORD code)
{
    return {NVME_ADMIN_COMMAND_DEVICE_SELF_TEST, NVME_ALL_NAMESPACES, code};
}

// A command without data whose answer is the drive's output registers (an IDEREGS: the error
// register in bFeaturesReg, the status in bCommandReg).
constexpr DWORD kRegistersLength = sizeof(IDEREGS);

constexpr DWORD kIdentifyLength = sizeof(NVME_IDENTIFY_CONTROLLER_DATA);
constexpr DWORD kHealthLogLength = sizeof(NVME_HEALTH_INFO_LOG);

// Wire numbers, in Channel order: the ATA helper, the NVMe helper, the disk service.
inline constexpr std::array<RequestRow, 18> kRows{{
    {DiskRequest::EnableSmart,
     "SMART ENABLE OPERATIONS",
     "SMART ENABLE OPERATIONS",
     Family::Ata,
     Access::Read,
     SMART_SEND_DRIVE_COMMAND,
     SmartRegisters(ENABLE_SMART),
     {},
     {},
     0,
     AtaOutput(0),
     {1, kNotCarried, 1}},
    {DiskRequest::Identify,
     "IDENTIFY DEVICE",
     "IDENTIFY DEVICE",
     Family::Ata,
     Access::Read,
     SMART_RCV_DRIVE_DATA,
     {0, 1, 1, 0, 0, DRIVE_HEAD_MASTER, ID_CMD},
     {},
     {},
     kSectorSize,
     AtaOutput(kSectorSize),
     {2, kNotCarried, 2}},
    {DiskRequest::ReadSmartData,
     "SMART READ DATA",
     "SMART READ DATA",
     Family::Ata,
     Access::Read,
     SMART_RCV_DRIVE_DATA,
     SmartRegisters(READ_ATTRIBUTES),
     {},
     {},
     kSectorSize,
     AtaOutput(kSectorSize),
     {3, kNotCarried, 3}},
    {DiskRequest::ReadThresholds,
     "SMART READ ATTRIBUTE THRESHOLDS",
     "SMART READ ATTRIBUTE THRESHOLDS",
     Family::Ata,
     Access::Read,
     SMART_RCV_DRIVE_DATA,
     SmartRegisters(READ_THRESHOLDS),
     {},
     {},
     kSectorSize,
     AtaOutput(kSectorSize),
     {4, kNotCarried, 4}},
    {DiskRequest::DriverVersion,
     "SMART_GET_VERSION",
     "the driver's version query",
     Family::Driver,
     Access::Read,
     SMART_GET_VERSION,
     {},
     {},
     {},
     0,
     sizeof(GETVERSIONINPARAMS),
     {kNotCarried, kNotCarried, 5}},
    {DiskRequest::NvmeIdentify,
     "IDENTIFY CONTROLLER",
     "the NVMe identify query",
     Family::Nvme,
     Access::Read,
     IOCTL_STORAGE_QUERY_PROPERTY,
     {},
     {NVMeDataTypeIdentify, NVME_IDENTIFY_CNS_CONTROLLER},
     {},
     kIdentifyLength,
     NvmeOutput(kIdentifyLength),
     {kNotCarried, 1, 6}},
    {DiskRequest::NvmeHealthLog,
     "GET LOG PAGE (SMART / HEALTH)",
     "the NVMe health-log query",
     Family::Nvme,
     Access::Read,
     IOCTL_STORAGE_QUERY_PROPERTY,
     {},
     {NVMeDataTypeLogPage, NVME_LOG_PAGE_HEALTH_INFO},
     {},
     kHealthLogLength,
     NvmeOutput(kHealthLogLength),
     {kNotCarried, 2, 7}},
    {DiskRequest::SmartStatus,
     "SMART RETURN STATUS",
     "SMART RETURN STATUS",
     Family::Ata,
     Access::Read,
     SMART_SEND_DRIVE_COMMAND,
     SmartRegisters(RETURN_SMART_STATUS),
     {},
     {},
     kRegistersLength,
     AtaOutput(kRegistersLength),
     {5, kNotCarried, 8}},
    {DiskRequest::PowerMode,
     "CHECK POWER MODE",
     "CHECK POWER MODE",
     Family::Ata,
     Access::Read,
     SMART_SEND_DRIVE_COMMAND,
     {0, 0, 0, 0, 0, DRIVE_HEAD_MASTER, ATA_CHECK_POWER_MODE},
     {},
     {},
     kRegistersLength,
     AtaOutput(kRegistersLength),
     {6, kNotCarried, 9}},
    {DiskRequest::ReadSelfTestLog,
     "SMART READ LOG (SELF-TEST)",
     "the self-test log's read",
     Family::Ata,
     Access::Read,
     SMART_RCV_DRIVE_DATA,
     {SMART_READ_LOG, 1, SMART_SELF_TEST_LOG_ADDRESS, SMART_CYL_LOW, SMART_CYL_HI,
      DRIVE_HEAD_MASTER, SMART_CMD},
     {},
     {},
     kSectorSize,
     AtaOutput(kSectorSize),
     {7, kNotCarried, 10}},
    {DiskRequest::StartShortSelfTest,
     "SMART EXECUTE OFF-LINE IMMEDIATE (SHORT SELF-TEST)",
     "the start of a short self-test",
     Family::Ata,
     Access::ChangesDrive,
     SMART_SEND_DRIVE_COMMAND,
     SelfTestRegisters(SMART_SHORT_SELFTEST_OFFLINE),
     {},
     {},
     0,
     AtaOutput(0),
     {8, kNotCarried, 11}},
    {DiskRequest::StartExtendedSelfTest,
     "SMART EXECUTE OFF-LINE IMMEDIATE (EXTENDED SELF-TEST)",
     "the start of an extended self-test",
     Family::Ata,
     Access::ChangesDrive,
     SMART_SEND_DRIVE_COMMAND,
     SelfTestRegisters(SMART_EXTENDED_SELFTEST_OFFLINE),
     {},
     {},
     0,
     AtaOutput(0),
     {9, kNotCarried, 12}},
    {DiskRequest::StartConveyanceSelfTest,
     "SMART EXECUTE OFF-LINE IMMEDIATE (CONVEYANCE SELF-TEST)",
     "the start of a conveyance self-test",
     Family::Ata,
     Access::ChangesDrive,
     SMART_SEND_DRIVE_COMMAND,
     SelfTestRegisters(SMART_CONVEYANCE_SELFTEST_OFFLINE),
     {},
     {},
     0,
     AtaOutput(0),
     {10, kNotCarried, 13}},
    {DiskRequest::AbortSelfTest,
     "SMART EXECUTE OFF-LINE IMMEDIATE (ABORT SELF-TEST)",
     "the abort of a self-test",
     Family::Ata,
     Access::ChangesDrive,
     SMART_SEND_DRIVE_COMMAND,
     SelfTestRegisters(SMART_ABORT_OFFLINE_SELFTEST),
     {},
     {},
     0,
     AtaOutput(0),
     {11, kNotCarried, 14}},
    {DiskRequest::NvmeSelfTestLog,
     "GET LOG PAGE (DEVICE SELF-TEST)",
     "the NVMe self-test log query",
     Family::Nvme,
     Access::Read,
     IOCTL_STORAGE_QUERY_PROPERTY,
     {},
     {NVMeDataTypeLogPage, NVME_LOG_PAGE_DEVICE_SELF_TEST},
     {},
     NVME_SELF_TEST_LOG_LENGTH,
     NvmeOutput(NVME_SELF_TEST_LOG_LENGTH),
     {kNotCarried, 3, 15}},
    {DiskRequest::NvmeStartShortSelfTest,
     "DEVICE SELF-TEST (SHORT)",
     "the start of a short NVMe self-test",
     Family::Nvme,
     Access::ChangesDrive,
     IOCTL_STORAGE_PROTOCOL_COMMAND,
     {},
     {},
     DeviceSelfTest(NVME_SELF_TEST_SHORT),
     0,
     NVME_PROTOCOL_COMMAND_LENGTH,
     {kNotCarried, 4, 16}},
    {DiskRequest::NvmeStartExtendedSelfTest,
     "DEVICE SELF-TEST (EXTENDED)",
     "the start of an extended NVMe self-test",
     Family::Nvme,
     Access::ChangesDrive,
     IOCTL_STORAGE_PROTOCOL_COMMAND,
     {},
     {},
     DeviceSelfTest(NVME_SELF_TEST_EXTENDED),
     0,
     NVME_PROTOCOL_COMMAND_LENGTH,
     {kNotCarried, 5, 17}},
    {DiskRequest::NvmeAbortSelfTest,
     "DEVICE SELF-TEST (ABORT)",
     "the abort of an NVMe self-test",
     Family::Nvme,
     Access::ChangesDrive,
     IOCTL_STORAGE_PROTOCOL_COMMAND,
     {},
     {},
     DeviceSelfTest(NVME_SELF_TEST_ABORT),
     0,
     NVME_PROTOCOL_COMMAND_LENGTH,
     {kNotCarried, 6, 18}},
}};

constexpr bool RowsFollowTheirRequests()
{
    for (std::size_t at = 0; at < kRows.size(); ++at)
        if (static_cast<std::size_t>(kRows[at].request) != at)
            return false;
    return true;
}
static_assert(RowsFollowTheirRequests(), "RowOf finds a request's row by its value");

} // namespace table

// Every row, in the order of DiskRequest.
constexpr std::span<const RequestRow> RequestTable()
{
    return table::kRows;
}

constexpr const RequestRow& RowOf(DiskRequest request)
{
    return table::kRows[static_cast<std::size_t>(request)];
}

// An NVMe request the storage driver passes through as an admin command of our own making,
// rather than a query it builds itself.
constexpr bool IsProtocolCommand(DiskRequest request)
{
    return RowOf(request).controlCode == IOCTL_STORAGE_PROTOCOL_COMMAND;
}

// An ATA request answered by the drive's output registers rather than by sectors it reads.
constexpr bool AnswersWithRegisters(DiskRequest request)
{
    return RowOf(request).family == Family::Ata &&
           RowOf(request).dataLength == table::kRegistersLength;
}

// The request's number on a channel; 0 when the channel does not carry it.
constexpr std::uint8_t WireNumber(Channel channel, DiskRequest request)
{
    return RowOf(request).wireNumbers[static_cast<std::size_t>(channel)];
}

// The request a channel numbers so; nothing for a number it gives no request.
constexpr std::optional<DiskRequest> RequestNumbered(Channel channel, std::uint8_t number)
{
    if (number == table::kNotCarried)
        return std::nullopt;
    for (const RequestRow& row : table::kRows)
        if (row.wireNumbers[static_cast<std::size_t>(channel)] == number)
            return row.request;
    return std::nullopt;
}

// One request for the drive at one position: all that ever crosses a transport.
struct RequestAt {
    int position = 0;
    DiskRequest request = DiskRequest::DriverVersion;

    friend bool operator==(const RequestAt&, const RequestAt&) = default;
};

} // namespace platform::disk
