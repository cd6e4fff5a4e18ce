/*
 * Builds the 16-byte ATA PASS-THROUGH command for each allowed request and decodes the kernel's
 * completion back into a result. RegistersFor is the one table of task-file registers:
 * BuildPassThroughCdb copies it into the command, and AllowedRequest compares a caller's registers
 * against it, so a request is accepted and sent from the same values. DecodeCompletion first
 * screens host and driver status, then the SCSI status, and only then reads the ATA status from
 * the sense bytes in descriptor or fixed format.
 */
#include "AtaPassThrough.h"

#include "DriverKit.h"

#include <algorithm>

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
constexpr std::uint16_t kDriverSense = 0x08; // the kernel merely says sense data came back

constexpr std::uint8_t kSenseNoSense = 0x0;
constexpr std::uint8_t kSenseRecoveredError = 0x1;
constexpr std::uint8_t kAtaStatusReturnDescriptor = 0x09;

constexpr std::uint8_t kAtaBusy = 0x80;
constexpr std::uint8_t kAtaDeviceFault = 0x20;
constexpr std::uint8_t kAtaDataRequest = 0x08;
constexpr std::uint8_t kAtaError = 0x01;

// Clean means none of busy, device fault, data request or error is set: 0x50 passes, while 0x51
// fails on the error bit.
bool IsCleanAtaStatus(std::uint8_t status)
{
    return (status & (kAtaBusy | kAtaDeviceFault | kAtaDataRequest | kAtaError)) == 0;
}

// Only these two keys let the ATA status decide the outcome; any other sense key is a failure
// outright.
bool IsInformationalSenseKey(std::uint8_t key)
{
    return key == kSenseNoSense || key == kSenseRecoveredError;
}

// Descriptor sense keeps the key in byte 1 and the additional length in byte 7; descriptors start
// at byte 8, each a type byte and a length byte followed by that many bytes.
PassThroughResult DecodeDescriptorSense(std::span<const std::uint8_t> sense)
{
    if (sense.size() < 8)
        return PassThroughResult::NoAtaStatus;
    if (!IsInformationalSenseKey(sense[1] & 0x0F))
        return PassThroughResult::AtaError;
    // The end never passes the bytes received, even when byte 7 claims more: with 20 bytes and
    // byte 7 at 40, end is 20, not 48.
    const std::size_t end = std::min<std::size_t>(sense.size(), 8u + sense[7]);
    // Each step advances by the descriptor's own length byte, and the min below cuts the last
    // descriptor short rather than reading past end; the ATA status is byte 13 of a 14-byte
    // descriptor.
    for (std::size_t at = 8; at + 2 <= end; at += 2u + sense[at + 1]) {
        const auto descriptor =
            sense.subspan(at, std::min<std::size_t>(end - at, 2u + sense[at + 1]));
        if (descriptor[0] != kAtaStatusReturnDescriptor)
            continue;
        if (descriptor.size() < 14)
            return PassThroughResult::NoAtaStatus;
        return IsCleanAtaStatus(descriptor[13]) ? PassThroughResult::Succeeded
                                                : PassThroughResult::AtaError;
    }
    return PassThroughResult::NoAtaStatus;
}

// Fixed format carries the ATA status in the information field (byte 4), but only when the
// sense says "ATA pass-through information available"; any other sense is a failure.
PassThroughResult DecodeFixedSense(std::span<const std::uint8_t> sense)
{
    // Fixed sense keeps the key in byte 2; the check on bytes 12 and 13 only comes once the key
    // has passed.
    if (sense.size() < 3)
        return PassThroughResult::NoAtaStatus;
    if (!IsInformationalSenseKey(sense[2] & 0x0F))
        return PassThroughResult::AtaError;
    if (sense.size() < 14 || sense[12] != 0x00 || sense[13] != 0x1D)
        return PassThroughResult::NoAtaStatus;
    return IsCleanAtaStatus(sense[4]) ? PassThroughResult::Succeeded : PassThroughResult::AtaError;
}

AtaRegisters SmartRegisters(std::uint8_t subCommand)
{
    return {subCommand, 1, 1, SMART_CYL_LOW, SMART_CYL_HI, DRIVE_HEAD_MASTER, SMART_CMD};
}

} // namespace

std::optional<AtaRequest> AtaRequestFromByte(std::uint8_t value)
{
    switch (value) {
    case static_cast<std::uint8_t>(AtaRequest::EnableSmart):
    case static_cast<std::uint8_t>(AtaRequest::Identify):
    case static_cast<std::uint8_t>(AtaRequest::ReadSmartData):
    case static_cast<std::uint8_t>(AtaRequest::ReadThresholds):
        return static_cast<AtaRequest>(value);
    default:
        return std::nullopt;
    }
}

bool TransfersSector(AtaRequest request)
{
    return request != AtaRequest::EnableSmart;
}

AtaRegisters RegistersFor(AtaRequest request)
{
    switch (request) {
    case AtaRequest::EnableSmart:
        return SmartRegisters(ENABLE_SMART);
    case AtaRequest::Identify:
        return {0, 1, 1, 0, 0, DRIVE_HEAD_MASTER, ID_CMD};
    case AtaRequest::ReadSmartData:
        return SmartRegisters(READ_ATTRIBUTES);
    case AtaRequest::ReadThresholds:
        return SmartRegisters(READ_THRESHOLDS);
    }
    // Reached only for a value outside the four enumerators, such as a byte cast to AtaRequest.
    return {};
}

std::optional<AtaRequest> AllowedRequest(std::uint32_t ioControlCode, const AtaRegisters& registers)
{
    for (const AtaRequest request : {AtaRequest::EnableSmart, AtaRequest::Identify,
                                     AtaRequest::ReadSmartData, AtaRequest::ReadThresholds}) {
        AtaRegisters allowed = RegistersFor(request);
        // The device byte is taken from the caller, so any drive-select value passes; every other
        // register, and the control code matching whether data comes back, must equal the table.
        allowed.device = registers.device;
        const DWORD code =
            TransfersSector(request) ? SMART_RCV_DRIVE_DATA : SMART_SEND_DRIVE_COMMAND;
        if (ioControlCode == code && registers == allowed)
            return request;
    }
    return std::nullopt;
}

PassThroughCdb BuildPassThroughCdb(AtaRequest request)
{
    const AtaRegisters registers = RegistersFor(request);
    // Zero-filled, so the high bytes 3, 5, 7, 9 and 11 and the control byte 15 stay 0.
    PassThroughCdb cdb{};
    cdb[0] = kAtaPassThrough16;
    // The reads ask for data from the device with the length counted in blocks in the count field,
    // so the sector count of 1 sets a one-sector transfer.
    if (TransfersSector(request)) {
        cdb[1] = kProtocolPioDataIn;
        cdb[2] = kCheckCondition | kTransferFromDevice | kLengthInBlocks | kLengthInCount;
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

PassThroughResult DecodeCompletion(const ScsiCompletion& completion)
{
    // Any host status, or any driver bit but the sense flag, means the command never completed:
    // driverStatus 0x08 alone passes, 0x18 does not.
    if (completion.hostStatus != 0 || (completion.driverStatus & ~kDriverSense) != 0)
        return PassThroughResult::TransportError;
    if (completion.scsiStatus == kScsiGood)
        return PassThroughResult::NoAtaStatus; // asked for the registers, got none
    // Any other SCSI status, or CHECK CONDITION with no sense bytes, is counted as the drive
    // failing.
    if (completion.scsiStatus != kScsiCheckCondition || completion.sense.empty())
        return PassThroughResult::AtaError;
    // Masking drops the valid bit and keeps the response code, so 0xF0 reads as fixed format 0x70.
    switch (completion.sense[0] & 0x7F) {
    case 0x72:
    case 0x73:
        return DecodeDescriptorSense(completion.sense);
    case 0x70:
    case 0x71:
        return DecodeFixedSense(completion.sense);
    default:
        return PassThroughResult::NoAtaStatus;
    }
}

} // namespace platform::ata
