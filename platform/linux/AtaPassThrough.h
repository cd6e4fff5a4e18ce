#pragma once
// The four ATA commands the program may send, and their translation into the kernel's SCSI
// ATA PASS-THROUGH(16) command and back. Pure functions: no device, no system call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::ata {

// Everything a drive may ever be sent. Any other register combination is refused before it
// reaches the kernel, so a bug or a hostile caller cannot issue a write, an erase or a
// firmware command through this path.
enum class AtaRequest : std::uint8_t {
    EnableSmart = 1,    // SMART ENABLE OPERATIONS, no data
    Identify = 2,       // IDENTIFY DEVICE, one sector in
    ReadSmartData = 3,  // SMART READ DATA, one sector in
    ReadThresholds = 4, // SMART READ ATTRIBUTE THRESHOLDS, one sector in
};

std::optional<AtaRequest> AtaRequestFromByte(std::uint8_t value);
bool TransfersSector(AtaRequest request);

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
// Drive/Head register is not part of the match: the kernel addresses the device itself.
std::optional<AtaRequest> AllowedRequest(std::uint32_t ioControlCode,
                                         const AtaRegisters& registers);

// The registers sent for a request (the master/slave bit is set by the kernel).
AtaRegisters RegistersFor(AtaRequest request);

constexpr std::size_t kCdbLength = 16;
using PassThroughCdb = std::array<std::uint8_t, kCdbLength>;

// ATA PASS-THROUGH(16) for a request: non-data or PIO data-in of one 512-byte sector, always
// asking for the ATA registers back (CK_COND) so success is judged from the drive's status.
PassThroughCdb BuildPassThroughCdb(AtaRequest request);

// What the SCSI layer reported for a pass-through command.
struct ScsiCompletion {
    std::uint8_t scsiStatus = 0;
    std::uint16_t hostStatus = 0;
    std::uint16_t driverStatus = 0;
    std::span<const std::uint8_t> sense; // the bytes the kernel actually wrote
};

enum class PassThroughResult {
    Succeeded,      // the drive's status shows the command done without error
    AtaError,       // the drive or the translation layer refused or failed the command
    NoAtaStatus,    // no ATA status came back, so success cannot be told
    TransportError, // the command never completed (host or driver error)
};

PassThroughResult DecodeCompletion(const ScsiCompletion& completion);

} // namespace platform::ata
