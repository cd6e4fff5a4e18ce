#include "AtaPassThrough.h"

#include <cstring>

namespace platform::ata {
namespace {

constexpr std::uint8_t kAtaPassThrough16 = 0x85;
constexpr std::uint8_t kProtocolNonData = 3 << 1;
constexpr std::uint8_t kProtocolPioDataIn = 4 << 1;
constexpr std::uint8_t kCheckCondition = 0x20;     // CK_COND: return the registers
constexpr std::uint8_t kTransferFromDevice = 0x08; // T_DIR
constexpr std::uint8_t kLengthInBlocks = 0x04;     // BYTE_BLOCK
constexpr std::uint8_t kLengthInCount = 0x02;      // T_LENGTH: the count field holds the length

constexpr std::uint8_t kScsiGood = 0x00;
constexpr std::uint8_t kScsiCheckCondition = 0x02;

constexpr std::uint8_t kSenseNoSense = 0x0;
constexpr std::uint8_t kSenseRecoveredError = 0x1;
constexpr std::uint8_t kSenseAbortedCommand = 0xB;

constexpr std::uint8_t kAtaBusy = 0x80;
constexpr std::uint8_t kAtaReady = 0x40;
constexpr std::uint8_t kAtaDeviceFault = 0x20;
constexpr std::uint8_t kAtaDataRequest = 0x08;
constexpr std::uint8_t kAtaError = 0x01;

// Ready, and neither busy nor faulted nor in error. A status without DRDY is no completed
// command: it is what zeroed bytes read as.
bool IsSettledAtaStatus(std::uint8_t status)
{
    return (status & (kAtaBusy | kAtaReady | kAtaDeviceFault | kAtaError)) == kAtaReady;
}

bool IsCleanAtaStatus(std::uint8_t status)
{
    return IsSettledAtaStatus(status) && (status & kAtaDataRequest) == 0;
}

bool IsInformationalSenseKey(std::uint8_t key)
{
    return key == kSenseNoSense || key == kSenseRecoveredError;
}

// libahci takes the final registers of a PIO data-in command from the PIO Setup FIS
// (ahci_qc_fill_rtf), whose status QEMU's ich9-ahci leaves at 0x58, DRQ still set from the
// start of the transfer; a real AHCI controller may do the same or not. When the registers
// are asked for, libata (ata_gen_passthru_sense) turns any DRQ into ABORTED COMMAND, though the
// sector arrived whole: Debian 12's Linux 6.1 answers so on ich9-ahci, where ata_piix reports
// 0x50. The reads no longer ask, but an abort whose only sign of trouble is DRQ, with the error
// register clear, is still taken for what it is: a completed read.
bool IsDataRequestOnlyAbort(const SenseData& sense)
{
    return sense.key == kSenseAbortedCommand && sense.registers && sense.registers->error == 0 &&
           IsSettledAtaStatus(sense.registers->status) &&
           (sense.registers->status & kAtaDataRequest) != 0;
}

// A read sent without CK_COND: the kernel answers GOOD without sense when the drive ended the
// command cleanly and sends sense only when something went wrong, or (some translation layers)
// to pass on a recovered error. The sector must have arrived in full either way.
PassThroughResult DecodeDataIn(const ScsiCompletion& completion)
{
    if (completion.residual != 0)
        return PassThroughResult::ShortTransfer;
    if (completion.scsiStatus != kScsiGood && completion.scsiStatus != kScsiCheckCondition)
        return PassThroughResult::AtaError;
    if (completion.sense.empty())
        return completion.scsiStatus == kScsiGood ? PassThroughResult::Succeeded
                                                  : PassThroughResult::AtaError;
    const auto sense = ParseSense(completion.sense);
    if (!sense)
        return PassThroughResult::AtaError;
    if (IsInformationalSenseKey(sense->key))
        return !sense->registers || IsCleanAtaStatus(sense->registers->status)
                   ? PassThroughResult::Succeeded
                   : PassThroughResult::AtaError;
    return IsDataRequestOnlyAbort(*sense) ? PassThroughResult::Succeeded
                                          : PassThroughResult::AtaError;
}

// A command sent with CK_COND: success shows only as CHECK CONDITION with an informational
// sense key and the drive's clean status among the returned registers.
PassThroughResult DecodeRegisterReply(const ScsiCompletion& completion)
{
    if (completion.scsiStatus == kScsiGood)
        return PassThroughResult::NoAtaStatus; // asked for the registers, got none
    if (completion.scsiStatus != kScsiCheckCondition || completion.sense.empty())
        return PassThroughResult::AtaError;
    const auto sense = ParseSense(completion.sense);
    if (!sense)
        return PassThroughResult::NoAtaStatus;
    if (!IsInformationalSenseKey(sense->key))
        return PassThroughResult::AtaError;
    if (!sense->registers)
        return PassThroughResult::NoAtaStatus;
    return IsCleanAtaStatus(sense->registers->status) ? PassThroughResult::Succeeded
                                                      : PassThroughResult::AtaError;
}

bool TransfersData(disk::DiskRequest request)
{
    return disk::RowOf(request).dataLength != 0 && !disk::AnswersWithRegisters(request);
}

} // namespace

PassThroughCdb BuildPassThroughCdb(disk::DiskRequest request)
{
    const disk::AtaRegisters& registers = disk::RowOf(request).registers;
    PassThroughCdb cdb{};
    cdb[0] = kAtaPassThrough16;
    if (TransfersData(request)) {
        cdb[1] = kProtocolPioDataIn;
        cdb[2] = kTransferFromDevice | kLengthInBlocks | kLengthInCount;
    } else {
        cdb[1] = kProtocolNonData;
        cdb[2] = kCheckCondition;
    }
    // Bytes 3 to 12 hold the 16-bit fields high byte first; a 28-bit command uses the low ones.
    cdb[4] = registers.features;
    cdb[6] = registers.sectorCount;
    cdb[8] = registers.lbaLow;
    cdb[10] = registers.lbaMid;
    cdb[12] = registers.lbaHigh;
    cdb[13] = registers.device;
    cdb[14] = registers.command;
    return cdb;
}

PassThroughResult DecodeCompletion(disk::DiskRequest request, const ScsiCompletion& completion)
{
    if (completion.hostStatus != 0 || (completion.driverStatus & ~kDriverSense) != 0)
        return PassThroughResult::TransportError;
    return TransfersData(request) ? DecodeDataIn(completion) : DecodeRegisterReply(completion);
}

bool WriteReturnedRegisters(const ScsiCompletion& completion, std::span<std::uint8_t> answer)
{
    const auto sense = ParseSense(completion.sense);
    if (!sense || !sense->taskfile || answer.size() < sizeof(IDEREGS))
        return false;
    const AtaTaskfile& t = *sense->taskfile;
    const IDEREGS registers{t.error,   t.sectorCount, t.lbaLow, t.lbaMid,
                            t.lbaHigh, t.device,      t.status, 0};
    std::memcpy(answer.data(), &registers, sizeof registers);
    return true;
}

} // namespace platform::ata
