/*
 * Describes the four allowed ATA requests and checks incoming driver requests against them.
 * RegistersFor and ControlCodeFor give what each request is sent with. AllowedRequest compares a
 * control code and a register block with each of the four in turn, and RequestIn first extracts
 * that block from a raw SENDCMDINPARAMS buffer.
 */
#include "AtaRequests.h"

#include "DriverKit.h"

#include <cstring>

namespace platform::ata {
namespace {

// Every SMART sub-command goes out with sector count 1, sector number 1, the SMART signature in
// the cylinder registers and the master device.
AtaRegisters SmartRegisters(std::uint8_t subCommand)
{
    return {subCommand, 1, 1, SMART_CYL_LOW, SMART_CYL_HI, DRIVE_HEAD_MASTER, SMART_CMD};
}

} // namespace

// Only the enumerator values 1 to 4 convert; 0 and any byte above 4 give nothing.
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

// Only the enable command moves no sector.
bool TransfersSector(AtaRequest request)
{
    return request != AtaRequest::EnableSmart;
}

std::string_view CommandName(AtaRequest request)
{
    switch (request) {
    case AtaRequest::EnableSmart:
        return "SMART ENABLE OPERATIONS";
    case AtaRequest::Identify:
        return "IDENTIFY DEVICE";
    case AtaRequest::ReadSmartData:
        return "SMART READ DATA";
    case AtaRequest::ReadThresholds:
        return "SMART READ ATTRIBUTE THRESHOLDS";
    }
    // Reached only for a value outside the four enumerators.
    return {};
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
    // Reached only for a value outside the four enumerators, giving all-default registers.
    return {};
}

std::uint32_t ControlCodeFor(AtaRequest request)
{
    return TransfersSector(request) ? SMART_RCV_DRIVE_DATA : SMART_SEND_DRIVE_COMMAND;
}

std::optional<AtaRequest> AllowedRequest(std::uint32_t ioControlCode, const AtaRegisters& registers)
{
    for (const AtaRequest request : {AtaRequest::EnableSmart, AtaRequest::Identify,
                                     AtaRequest::ReadSmartData, AtaRequest::ReadThresholds}) {
        AtaRegisters allowed = RegistersFor(request);
        // Copying the caller's Drive/Head register into the expected block takes it out of the
        // comparison, so master and slave addressing both match.
        allowed.device = registers.device;
        // The control code and every other register must match: the enable registers sent with
        // SMART_RCV_DRIVE_DATA, for example, match nothing.
        if (ioControlCode == ControlCodeFor(request) && registers == allowed)
            return request;
    }
    return std::nullopt;
}

std::optional<AtaRequest> RequestIn(std::uint32_t ioControlCode, const void* inBuffer,
                                    std::uint32_t inBufferSize)
{
    // The trailing bBuffer byte is not needed, so a 32-byte buffer is enough.
    if (inBuffer == nullptr || inBufferSize < SENDCMDIN_LENGTH)
        return std::nullopt;
    SENDCMDINPARAMS in{};
    // Only the fixed 32-byte part is copied into a zeroed local record, and the reserved register
    // byte, the buffer size and the drive number take no part in the check.
    std::memcpy(&in, inBuffer, SENDCMDIN_LENGTH);
    const IDEREGS& r = in.irDriveRegs;
    return AllowedRequest(ioControlCode,
                          {r.bFeaturesReg, r.bSectorCountReg, r.bSectorNumberReg, r.bCylLowReg,
                           r.bCylHighReg, r.bDriveHeadReg, r.bCommandReg});
}

} // namespace platform::ata
