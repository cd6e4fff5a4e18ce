#pragma once
// The read sequence: one position's device opened and the version query; then, for an ATA
// drive, the device map, the enable command, identify, attribute values and thresholds, or,
// for an NVMe drive, its identify data and health log; the device closed. ReadDrive decodes
// what it returns; quillaro-dump saves it for a bug report.

#include "DiskBackend.h"
#include "mSMARTCall.h"
#include "mSMARTDef.h"

#include <optional>

struct DriveSectors {
    DriveKind Kind = DriveKind::NotInstalled;
    // An ATA drive's; each is empty when the drive refused the command.
    std::optional<Sector> Identify;
    std::optional<Sector> Values;
    std::optional<Sector> Thresholds;
    // An NVMe drive's: the identify data always, the log unless the drive refused it.
    std::optional<NvmeIdentifyData> NvmeIdentify{};
    std::optional<NvmeHealthLog> NvmeHealth{};
    // An ATA drive's answer to SMART RETURN STATUS, when it was asked: its output registers,
    // or nothing when it refused.
    bool SmartStatusAsked = false;
    std::optional<IDEREGS> SmartStatus{};
    // An ATA drive's answer to CHECK POWER MODE (its sector count register), when it was asked
    // and answered: 00h standby, 80h idle, FFh active.
    std::optional<BYTE> PowerMode{};
    // An ATA drive found in standby and left so: nothing of it was read.
    bool LeftInStandby = false;
    // The self-test log, when it was asked and the drive keeps one: an ATA drive's log sector,
    // an NVMe drive's Device Self-test log; empty when refused.
    std::optional<Sector> SelfTestLog{};
    std::optional<NvmeSelfTestLog> NvmeSelfTests{};
};

// What a read asks beyond the sectors.
struct ReadChoices {
    bool AskSmartStatus = false; // an ATA drive's SMART RETURN STATUS, after its sectors
    // CHECK POWER MODE before anything that may spin an ATA drive up.
    bool AskPowerMode = false;
    // With AskPowerMode, a drive in standby is left unread; one that refuses the question is
    // read.
    bool LeaveStandby = false;
    // The self-test log, last, from a drive whose capability says it keeps one.
    bool ReadSelfTestLog = false;
};

// Never throws; a position without a drive gives Kind NotInstalled and no sectors.
DriveSectors ReadDriveSectors(platform::DiskBackend& disk, DriveSlot slot,
                              const ReadChoices& choices = {});

// What a drive's SMART RETURN STATUS registers say: true PASSED, false FAILING, nothing for
// registers that say neither.
std::optional<bool> SmartStatusPassed(const IDEREGS& registers);
