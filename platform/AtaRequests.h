#pragma once
// The four read-only ATA commands a drive read is made of, as the disk helpers of both systems
// allow them: what each is called, the registers it is sent with and which driver request asks
// for it. Anything else a caller might send is no request at all. Pure functions over the
// driver kit's values.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::ata {

// Everything a drive may ever be sent. Any other register combination is refused before it
// reaches the system, so a bug or a hostile caller cannot issue a write, an erase or a
// firmware command through the helpers.
enum class AtaRequest : std::uint8_t {
    EnableSmart = 1,    // SMART ENABLE OPERATIONS, no data
    Identify = 2,       // IDENTIFY DEVICE, one sector in
    ReadSmartData = 3,  // SMART READ DATA, one sector in
    ReadThresholds = 4, // SMART READ ATTRIBUTE THRESHOLDS, one sector in
};

std::optional<AtaRequest> AtaRequestFromByte(std::uint8_t value);
bool TransfersSector(AtaRequest request);

// The command's name as the ATA standard gives it, for messages.
std::string_view CommandName(AtaRequest request);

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

// Which allowed request a driver control code and its register block ask for, if any. The
// Drive/Head register is not part of the match: the helpers address the device themselves.
std::optional<AtaRequest> AllowedRequest(std::uint32_t ioControlCode,
                                         const AtaRegisters& registers);

// Which allowed request a driver control code asks for with its input buffer, a SENDCMDINPARAMS
// whose register block AllowedRequest checks; nothing for a buffer too short to hold one.
std::optional<AtaRequest> RequestIn(std::uint32_t ioControlCode, const void* inBuffer,
                                    std::uint32_t inBufferSize);

// The registers a request is sent with, as the NT family's driver takes them (master device;
// the driver addresses the disk by its number).
AtaRegisters RegistersFor(AtaRequest request);

// The driver's control code for a request: SMART_SEND_DRIVE_COMMAND for the enable command,
// SMART_RCV_DRIVE_DATA for the reads.
std::uint32_t ControlCodeFor(AtaRequest request);

} // namespace platform::ata
