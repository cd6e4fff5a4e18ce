#pragma once
// The disk driver's S.M.A.R.T. interface: control codes, ATA command values and the records
// that travel with each request, laid out byte for byte as the Windows driver kit publishes
// them (packed, little-endian). The drive-access code speaks it as a caller, the back ends
// under platform/ as the driver; this is the one definition both use.

#include "Win32Types.h"

#include <array>
#include <cstddef>

// The IDE positions a driver serves: Primary Master, Primary Slave, Secondary Master,
// Secondary Slave.
constexpr int kPositionCount = 4;

// One data block, as IDENTIFY DEVICE and the two SMART reads return it.
constexpr std::size_t kSectorSize = 512;
using Sector = std::array<BYTE, kSectorSize>;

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

// The signature the ATA standard requires in the cylinder registers of every SMART command.
constexpr BYTE SMART_CYL_LOW = 0x4F;
constexpr BYTE SMART_CYL_HI = 0xC2;

// Drive/Head: the obsolete bits 7 and 5 set; bit 4 selects the slave device.
constexpr BYTE DRIVE_HEAD_MASTER = 0xA0;
constexpr BYTE DRIVE_HEAD_SLAVE_BIT = 0x10;

constexpr DWORD IDENTIFY_BUFFER_SIZE = kSectorSize;
constexpr DWORD READ_ATTRIBUTE_BUFFER_SIZE = kSectorSize;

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
