#pragma once
// The disk driver's S.M.A.R.T. interface: control codes, ATA command values and the records
// that travel with each request, laid out byte for byte as the Windows driver kit publishes
// them (packed, little-endian); and the storage driver's protocol-specific query, which reads
// an NVMe drive's identify data and health log. The drive-access code speaks them as a caller,
// the back ends under platform/ as the driver; this is the one definition both use. A Windows
// build takes them from the system's own <winioctl.h> and <nvme.h>; the checks hold for both.

#include "Win32Types.h"

#include <array>
#include <cstddef>

// The IDE positions a driver serves: Primary Master, Primary Slave, Secondary Master,
// Secondary Slave.
constexpr int kPositionCount = 4;

// One data block, as IDENTIFY DEVICE and the two SMART reads return it.
constexpr std::size_t kSectorSize = 512;
using Sector = std::array<BYTE, kSectorSize>;

// CHECK POWER MODE (no data): the sector count register comes back 00h in standby, 80h idle,
// FFh active or idle.
constexpr BYTE ATA_CHECK_POWER_MODE = 0xE5;
constexpr BYTE ATA_POWER_STANDBY = 0x00;
constexpr BYTE ATA_POWER_IDLE = 0x80;
constexpr BYTE ATA_POWER_ACTIVE = 0xFF;

// The status register of a drive that completed a non-data command: DRDY and DSC, no error.
constexpr BYTE ATA_STATUS_READY = 0x50;

// SMART RETURN STATUS's answer in the cylinder registers: the signature for PASSED, its
// complement for FAILING (a threshold exceeded).
constexpr BYTE SMART_FAILING_CYL_LOW = 0xF4;
constexpr BYTE SMART_FAILING_CYL_HI = 0x2C;

// Drive/Head: the obsolete bits 7 and 5 set; bit 4 selects the slave device.
constexpr BYTE DRIVE_HEAD_MASTER = 0xA0;
constexpr BYTE DRIVE_HEAD_SLAVE_BIT = 0x10;

#ifdef _WIN32

#include <winioctl.h>

#include <nvme.h>

#else

// Control codes.
constexpr DWORD SMART_GET_VERSION = 0x00074080;
constexpr DWORD SMART_SEND_DRIVE_COMMAND = 0x0007C084;
constexpr DWORD SMART_RCV_DRIVE_DATA = 0x0007C088;

// ATA command register values.
constexpr BYTE ID_CMD = 0xEC;    // IDENTIFY DEVICE
constexpr BYTE SMART_CMD = 0xB0; // SMART, with a sub-command in the features register

// SMART sub-commands (features register).
constexpr BYTE READ_ATTRIBUTES = 0xD0;
constexpr BYTE READ_THRESHOLDS = 0xD1;
constexpr BYTE ENABLE_SMART = 0xD8;
constexpr BYTE RETURN_SMART_STATUS = 0xDA;
constexpr BYTE EXECUTE_OFFLINE_DIAGS = 0xD4; // SMART EXECUTE OFF-LINE IMMEDIATE
constexpr BYTE SMART_READ_LOG = 0xD5;        // the log address in the LBA low register

// EXECUTE OFF-LINE IMMEDIATE's subcommands (LBA low register) that start or stop a self-test in
// the background ("off-line"); the captive forms, which hold the bus until done, are never sent.
constexpr BYTE SMART_SHORT_SELFTEST_OFFLINE = 1;
constexpr BYTE SMART_EXTENDED_SELFTEST_OFFLINE = 2;
constexpr BYTE SMART_ABORT_OFFLINE_SELFTEST = 127;

// The signature the ATA standard requires in the cylinder registers of every SMART command.
constexpr BYTE SMART_CYL_LOW = 0x4F;
constexpr BYTE SMART_CYL_HI = 0xC2;

constexpr DWORD IDENTIFY_BUFFER_SIZE = kSectorSize;
constexpr DWORD READ_ATTRIBUTE_BUFFER_SIZE = kSectorSize;

// What the driver reports: its capabilities in the version answer, and in DRIVERSTATUS a
// command the drive aborted.
constexpr DWORD CAP_ATA_ID_CMD = 1;
constexpr DWORD CAP_ATAPI_ID_CMD = 2;
constexpr DWORD CAP_SMART_CMD = 4;
constexpr BYTE SMART_IDE_ERROR = 1;

#pragma pack(push, 1)

struct GETVERSIONINPARAMS {
    BYTE bVersion;
    BYTE bRevision;
    BYTE bReserved;
    BYTE bIDEDeviceMap; // bits 0-3: device present; bits 4-7: that device is ATAPI
    DWORD fCapabilities;
    DWORD dwReserved[4];
};

struct IDEREGS {
    BYTE bFeaturesReg;
    BYTE bSectorCountReg;
    BYTE bSectorNumberReg;
    BYTE bCylLowReg;
    BYTE bCylHighReg;
    BYTE bDriveHeadReg;
    BYTE bCommandReg;
    BYTE bReserved;
};

struct SENDCMDINPARAMS {
    DWORD cBufferSize;
    IDEREGS irDriveRegs;
    BYTE bDriveNumber;
    BYTE bReserved[3];
    DWORD dwReserved[4];
    BYTE bBuffer[1];
};

struct DRIVERSTATUS {
    BYTE bDriverError;
    BYTE bIDEError;
    BYTE bReserved[2];
    DWORD dwReserved[2];
};

struct SENDCMDOUTPARAMS {
    DWORD cBufferSize;
    DRIVERSTATUS DriverStatus;
    BYTE bBuffer[1];
};

#pragma pack(pop)

// The storage driver's property query, asked for protocol-specific data: the NVMe admin
// commands Identify and Get Log Page, which the driver builds and sends itself.
constexpr DWORD IOCTL_STORAGE_QUERY_PROPERTY = 0x002D1400;

enum STORAGE_PROPERTY_ID : std::int32_t {
    StorageAdapterProtocolSpecificProperty = 49,
    StorageDeviceProtocolSpecificProperty = 50,
};
enum STORAGE_QUERY_TYPE : std::int32_t { PropertyStandardQuery = 0 };
enum STORAGE_PROTOCOL_TYPE : std::int32_t { ProtocolTypeNvme = 3 };
enum STORAGE_PROTOCOL_NVME_DATA_TYPE : std::int32_t {
    NVMeDataTypeIdentify = 1, // ProtocolDataRequestValue: the CNS
    NVMeDataTypeLogPage = 2,  // ProtocolDataRequestValue: the log identifier
};

constexpr DWORD NVME_IDENTIFY_CNS_CONTROLLER = 1;
constexpr DWORD NVME_LOG_PAGE_HEALTH_INFO = 2;
constexpr DWORD NVME_LOG_PAGE_DEVICE_SELF_TEST = 6;

constexpr BYTE NVME_ADMIN_COMMAND_DEVICE_SELF_TEST = 0x14;

// The storage driver's pass-through for the protocol commands it allows (for NVMe: Device
// Self-test among them).
constexpr DWORD IOCTL_STORAGE_PROTOCOL_COMMAND = 0x002DD3C0;

struct STORAGE_PROPERTY_QUERY {
    STORAGE_PROPERTY_ID PropertyId;
    STORAGE_QUERY_TYPE QueryType;
    BYTE AdditionalParameters[1]; // here: a STORAGE_PROTOCOL_SPECIFIC_DATA
};

// What to read, and where the answer stands: ProtocolDataOffset counts from the start of this
// record, in the query and in the answer alike.
struct STORAGE_PROTOCOL_SPECIFIC_DATA {
    STORAGE_PROTOCOL_TYPE ProtocolType;
    DWORD DataType;
    DWORD ProtocolDataRequestValue;
    DWORD ProtocolDataRequestSubValue;
    DWORD ProtocolDataOffset;
    DWORD ProtocolDataLength;
    DWORD FixedProtocolReturnData;
    DWORD ProtocolDataRequestSubValue2;
    DWORD ProtocolDataRequestSubValue3;
    DWORD ProtocolDataRequestSubValue4;
};

// The answer's header: Version and Size both hold the record's size.
struct STORAGE_PROTOCOL_DATA_DESCRIPTOR {
    DWORD Version;
    DWORD Size;
    STORAGE_PROTOCOL_SPECIFIC_DATA ProtocolSpecificData;
};

#pragma pack(push, 1)

// NVMe Identify Controller data (CNS 1), with the fields this program reads; text fields are
// ASCII, padded with spaces, in reading order.
struct NVME_IDENTIFY_CONTROLLER_DATA {
    WORD VID;
    WORD SSVID;
    BYTE SN[20]; // serial number
    BYTE MN[40]; // model number
    BYTE FR[8];  // firmware revision
    BYTE NotRead[4024];
};

// The SMART / Health Information log (log identifier 2). Counters are 128-bit little-endian.
struct NVME_HEALTH_INFO_LOG {
    BYTE CriticalWarning; // bit 0 spare low, 1 temperature, 2 reliability, 3 read-only, 4 backup
    BYTE Temperature[2];  // composite temperature in kelvin, little-endian
    BYTE AvailableSpare;  // percent
    BYTE AvailableSpareThreshold;
    BYTE PercentageUsed; // of the rated endurance; may exceed 100
    BYTE Reserved0[26];
    BYTE DataUnitRead[16]; // thousands of 512-byte units
    BYTE DataUnitWritten[16];
    BYTE HostReadCommands[16];
    BYTE HostWrittenCommands[16];
    BYTE ControllerBusyTime[16];
    BYTE PowerCycle[16];
    BYTE PowerOnHours[16];
    BYTE UnsafeShutdowns[16];
    BYTE MediaErrors[16];
    BYTE ErrorInfoLogEntryCount[16];
    BYTE NotRead[320];
};

#pragma pack(pop)

#endif

// The conveyance self-test's subcommand, which the driver kit gives no name.
constexpr BYTE SMART_CONVEYANCE_SELFTEST_OFFLINE = 3;

// SMART READ LOG's address of the self-test log: one sector.
constexpr BYTE SMART_SELF_TEST_LOG_ADDRESS = 0x06;

// The Device Self-test log (log identifier 6): the operation in progress and its completion,
// then 20 results of 28 bytes.
constexpr DWORD NVME_SELF_TEST_LOG_LENGTH = 564;

// Device Self-test's codes in command dword 10 (bits 3:0), sent to every namespace.
constexpr DWORD NVME_SELF_TEST_SHORT = 0x1;
constexpr DWORD NVME_SELF_TEST_EXTENDED = 0x2;
constexpr DWORD NVME_SELF_TEST_ABORT = 0xF;
constexpr DWORD NVME_ALL_NAMESPACES = 0xFFFFFFFF;

// The storage driver's protocol command: this header, then the command itself (an NVMe
// submission entry, 64 bytes), then any error information and data. The driver reports the
// command's outcome in ReturnStatus and, for NVMe, the completion's status in ErrorCode.
// The system's own headers for this build lack it, so it is laid out here.
struct STORAGE_PROTOCOL_COMMAND {
    DWORD Version; // STORAGE_PROTOCOL_STRUCTURE_VERSION
    DWORD Length;  // sizeof(STORAGE_PROTOCOL_COMMAND)
    DWORD ProtocolType;
    DWORD Flags;
    DWORD ReturnStatus;
    DWORD ErrorCode;
    DWORD CommandLength;
    DWORD ErrorInfoLength;
    DWORD DataToDeviceTransferLength;
    DWORD DataFromDeviceTransferLength;
    DWORD TimeOutValue; // seconds
    DWORD ErrorInfoOffset;
    DWORD DataToDeviceBufferOffset;
    DWORD DataFromDeviceBufferOffset;
    DWORD CommandSpecific;
    DWORD Reserved0;
    DWORD FixedProtocolReturnData;
    DWORD Reserved1[3];
    BYTE Command[1];
};

constexpr DWORD STORAGE_PROTOCOL_STRUCTURE_VERSION = 1;
constexpr DWORD STORAGE_PROTOCOL_COMMAND_FLAG_ADAPTER_REQUEST = 0x80000000;
constexpr DWORD STORAGE_PROTOCOL_SPECIFIC_NVME_ADMIN_COMMAND = 0x01;
constexpr DWORD STORAGE_PROTOCOL_STATUS_SUCCESS = 0x1;
constexpr DWORD STORAGE_PROTOCOL_COMMAND_LENGTH_NVME = 0x40;

// The submission entry's fields a protocol command here fills: the opcode in byte 0, the
// namespace from byte 4 and command dword 10 from byte 40.
constexpr std::size_t NVME_COMMAND_NSID_OFFSET = 4;
constexpr std::size_t NVME_COMMAND_CDW10_OFFSET = 40;

// One protocol command's buffer, in and out: the header, then the submission entry.
constexpr DWORD NVME_PROTOCOL_COMMAND_LENGTH =
    offsetof(STORAGE_PROTOCOL_COMMAND, Command) + STORAGE_PROTOCOL_COMMAND_LENGTH_NVME;

static_assert(SMART_GET_VERSION == 0x00074080);
static_assert(SMART_SEND_DRIVE_COMMAND == 0x0007C084);
static_assert(SMART_RCV_DRIVE_DATA == 0x0007C088);
static_assert(IDENTIFY_BUFFER_SIZE == kSectorSize && READ_ATTRIBUTE_BUFFER_SIZE == kSectorSize);
static_assert(sizeof(GETVERSIONINPARAMS) == 24);
static_assert(offsetof(GETVERSIONINPARAMS, bIDEDeviceMap) == 3);
static_assert(offsetof(GETVERSIONINPARAMS, fCapabilities) == 4);
static_assert(sizeof(IDEREGS) == 8);
static_assert(sizeof(SENDCMDINPARAMS) == 33);
static_assert(offsetof(SENDCMDINPARAMS, irDriveRegs) == 4);
static_assert(offsetof(SENDCMDINPARAMS, bDriveNumber) == 12);
static_assert(offsetof(SENDCMDINPARAMS, dwReserved) == 16);
static_assert(sizeof(DRIVERSTATUS) == 12);
static_assert(offsetof(SENDCMDOUTPARAMS, DriverStatus) == 4);
static_assert(offsetof(SENDCMDOUTPARAMS, bBuffer) == 16);

// What actually crosses the boundary: the command input without its trailing bBuffer byte,
// and the output header followed by nothing (enable) or by one 512-byte sector.
constexpr DWORD SENDCMDIN_LENGTH = offsetof(SENDCMDINPARAMS, bBuffer);
constexpr DWORD SENDCMDOUT_HEADER_LENGTH = offsetof(SENDCMDOUTPARAMS, bBuffer);
constexpr DWORD SENDCMDOUT_DATA_LENGTH = SENDCMDOUT_HEADER_LENGTH + IDENTIFY_BUFFER_SIZE;
static_assert(SENDCMDIN_LENGTH == 32);
static_assert(SENDCMDOUT_DATA_LENGTH == 528);

// The attribute and threshold sectors: a 2-byte revision, then 30 entries of 12 bytes.
constexpr std::size_t SMART_TABLE_ENTRIES = 30;
constexpr std::size_t SMART_ENTRY_LENGTH = 12;
constexpr std::size_t SMART_FIRST_ENTRY_OFFSET = 2;
static_assert(SMART_FIRST_ENTRY_OFFSET + SMART_TABLE_ENTRIES * SMART_ENTRY_LENGTH == 362);

// The part of the identify sector that is copied out (words 0 to 127).
constexpr std::size_t IDENTIFY_COPIED_LENGTH = 256;

static_assert(IOCTL_STORAGE_QUERY_PROPERTY == 0x002D1400);
static_assert(StorageAdapterProtocolSpecificProperty == 49 && PropertyStandardQuery == 0);
static_assert(ProtocolTypeNvme == 3 && NVMeDataTypeIdentify == 1 && NVMeDataTypeLogPage == 2);
static_assert(NVME_IDENTIFY_CNS_CONTROLLER == 1 && NVME_LOG_PAGE_HEALTH_INFO == 2);
static_assert(NVME_LOG_PAGE_DEVICE_SELF_TEST == 6 && NVME_ADMIN_COMMAND_DEVICE_SELF_TEST == 0x14);
static_assert(IOCTL_STORAGE_PROTOCOL_COMMAND == 0x002DD3C0);
static_assert(EXECUTE_OFFLINE_DIAGS == 0xD4 && SMART_READ_LOG == 0xD5);
static_assert(SMART_SHORT_SELFTEST_OFFLINE == 1 && SMART_EXTENDED_SELFTEST_OFFLINE == 2 &&
              SMART_ABORT_OFFLINE_SELFTEST == 127);
static_assert(offsetof(STORAGE_PROTOCOL_COMMAND, Command) == 80);
static_assert(sizeof(STORAGE_PROTOCOL_COMMAND) == 84);
static_assert(NVME_PROTOCOL_COMMAND_LENGTH == 144);
static_assert(sizeof(STORAGE_PROPERTY_QUERY) == 12);
static_assert(offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters) == 8);
static_assert(sizeof(STORAGE_PROTOCOL_SPECIFIC_DATA) == 40);
static_assert(offsetof(STORAGE_PROTOCOL_SPECIFIC_DATA, ProtocolDataRequestValue) == 8);
static_assert(offsetof(STORAGE_PROTOCOL_SPECIFIC_DATA, ProtocolDataOffset) == 16);
static_assert(offsetof(STORAGE_PROTOCOL_SPECIFIC_DATA, ProtocolDataLength) == 20);
static_assert(sizeof(STORAGE_PROTOCOL_DATA_DESCRIPTOR) == 48);
static_assert(offsetof(STORAGE_PROTOCOL_DATA_DESCRIPTOR, ProtocolSpecificData) == 8);
static_assert(sizeof(NVME_IDENTIFY_CONTROLLER_DATA) == 4096);
static_assert(offsetof(NVME_IDENTIFY_CONTROLLER_DATA, SN) == 4);
static_assert(offsetof(NVME_IDENTIFY_CONTROLLER_DATA, MN) == 24);
static_assert(offsetof(NVME_IDENTIFY_CONTROLLER_DATA, FR) == 64);
static_assert(sizeof(NVME_HEALTH_INFO_LOG) == 512);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, Temperature) == 1);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, AvailableSpare) == 3);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, AvailableSpareThreshold) == 4);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, PercentageUsed) == 5);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, DataUnitRead) == 32);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, DataUnitWritten) == 48);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, PowerCycle) == 112);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, PowerOnHours) == 128);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, UnsafeShutdowns) == 144);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, MediaErrors) == 160);
static_assert(offsetof(NVME_HEALTH_INFO_LOG, ErrorInfoLogEntryCount) == 176);

// An NVMe drive's two answers, as bytes.
using NvmeIdentifyData = std::array<BYTE, sizeof(NVME_IDENTIFY_CONTROLLER_DATA)>;
using NvmeHealthLog = std::array<BYTE, sizeof(NVME_HEALTH_INFO_LOG)>;
using NvmeSelfTestLog = std::array<BYTE, NVME_SELF_TEST_LOG_LENGTH>;

// One protocol-specific query travels in one buffer, in and out: the property query with its
// protocol-specific data, then the data asked for; the answer puts the descriptor in its place.
constexpr DWORD NVME_QUERY_HEADER_LENGTH =
    offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters) + sizeof(STORAGE_PROTOCOL_SPECIFIC_DATA);
static_assert(NVME_QUERY_HEADER_LENGTH == sizeof(STORAGE_PROTOCOL_DATA_DESCRIPTOR));
