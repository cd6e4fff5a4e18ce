#pragma once
// The four ATA commands the program may send (AtaRequests.h), translated into the kernel's
// SCSI ATA PASS-THROUGH(16) command and back. Pure functions: no device, no system call.

#include "AtaRequests.h"
#include "AtaSense.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::ata {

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
