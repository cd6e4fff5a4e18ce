#pragma once
// The four ATA commands the program may send, and their translation into the kernel's SCSI
// ATA PASS-THROUGH(16) command and back. Pure functions: no device, no system call.

#include "AtaSense.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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
// Drive/Head register is not part of the match: the kernel addresses the device itself.
std::optional<AtaRequest> AllowedRequest(std::uint32_t ioControlCode,
                                         const AtaRegisters& registers);

// The registers sent for a request (the master/slave bit is set by the kernel).
AtaRegisters RegistersFor(AtaRequest request);

constexpr std::size_t kCdbLength = 16;
using PassThroughCdb = std::array<std::uint8_t, kCdbLength>;

// ATA PASS-THROUGH(16) for a request. SMART ENABLE OPERATIONS carries no data, so only the
// ATA registers tell its outcome: it asks for them back (CK_COND). The three reads are PIO
// data-in of one 512-byte sector and do not: the data and the SCSI status tell their outcome.
PassThroughCdb BuildPassThroughCdb(AtaRequest request);

enum class PassThroughResult {
    Succeeded,      // the command completed and, for a read, the whole sector arrived
    AtaError,       // the drive or the translation layer refused or failed the command
    NoAtaStatus,    // the registers were asked for but none came back, so success is unknown
    ShortTransfer,  // part of the sector did not arrive
    TransportError, // the command never completed (host or driver error)
};

// Success or failure of a request sent as BuildPassThroughCdb made it.
PassThroughResult DecodeCompletion(AtaRequest request, const ScsiCompletion& completion);

} // namespace platform::ata
