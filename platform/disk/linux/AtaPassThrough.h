#pragma once
// The ATA commands of the request table (DiskRequest.h), translated into the kernel's SCSI ATA
// PASS-THROUGH(16) command and back. Pure functions: no device, no system call.

#include "AtaSense.h"
#include "DiskRequest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::ata {

constexpr std::size_t kCdbLength = 16;
using PassThroughCdb = std::array<std::uint8_t, kCdbLength>;

// ATA PASS-THROUGH(16) for an ATA request. A command without data (SMART ENABLE OPERATIONS,
// SMART RETURN STATUS, CHECK POWER MODE) has only the ATA registers to tell its outcome and
// its answer: it asks for them back (CK_COND). The reads are
// PIO data-in of 512-byte sectors and do not: the data and the SCSI status tell their outcome.
PassThroughCdb BuildPassThroughCdb(disk::DiskRequest request);

enum class PassThroughResult {
    Succeeded,      // the command completed and, for a read, the whole sector arrived
    AtaError,       // the drive or the translation layer refused or failed the command
    NoAtaStatus,    // the registers were asked for but none came back, so success is unknown
    ShortTransfer,  // part of the sector did not arrive
    TransportError, // the command never completed (host or driver error)
};

// Success or failure of a request sent as BuildPassThroughCdb made it.
PassThroughResult DecodeCompletion(disk::DiskRequest request, const ScsiCompletion& completion);

// The output registers of a command that succeeded, as an IDEREGS (the error register in
// bFeaturesReg, the status in bCommandReg), written to `answer` (kRegistersLength bytes); false
// when the sense held no ATA status return descriptor, so the registers are unknown.
bool WriteReturnedRegisters(const ScsiCompletion& completion, std::span<std::uint8_t> answer);

} // namespace platform::ata
