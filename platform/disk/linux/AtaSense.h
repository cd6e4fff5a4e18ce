#pragma once
// What the SCSI layer reports for an ATA PASS-THROUGH command, and reading its sense data: the
// sense key and code, and the ATA registers when the translation layer put them there. Pure
// functions: no device, no system call.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::ata {

// A driver status with only this bit set merely says that sense data came back.
constexpr std::uint16_t kDriverSense = 0x08;

struct ScsiCompletion {
    std::uint8_t scsiStatus = 0;
    std::uint16_t hostStatus = 0;
    std::uint16_t driverStatus = 0;
    std::vector<std::uint8_t> sense; // the bytes the kernel actually wrote
    std::int32_t residual = 0;       // bytes of the data transfer that did not arrive
};

// The two ATA registers that tell how a command ended.
struct AtaOutcome {
    std::uint8_t error = 0;
    std::uint8_t status = 0;
};

// Every output register of a 28-bit command, as the ATA status return descriptor carries them.
struct AtaTaskfile {
    std::uint8_t error = 0;
    std::uint8_t sectorCount = 0;
    std::uint8_t lbaLow = 0;
    std::uint8_t lbaMid = 0;
    std::uint8_t lbaHigh = 0;
    std::uint8_t device = 0;
    std::uint8_t status = 0;

    friend bool operator==(const AtaTaskfile&, const AtaTaskfile&) = default;
};

struct SenseData {
    std::uint8_t key = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
    std::optional<AtaOutcome> registers; // when the sense carries the ATA registers
    // All of them, when the sense is in descriptor format; fixed format loses the LBA.
    std::optional<AtaTaskfile> taskfile;
};

// Fixed (0x70, 0x71) or descriptor (0x72, 0x73) format; nothing for anything else or for
// bytes too few to hold the sense key and code.
std::optional<SenseData> ParseSense(std::span<const std::uint8_t> sense);

// What the kernel reported, as quillaro-ata-helper sends it after a failed command: SCSI status,
// host and driver status (16-bit), residual count (32-bit), all little-endian, then the sense
// bytes, of which at most kMaxSenseLength go.
constexpr std::size_t kKernelReportHeaderLength = 9;
constexpr std::size_t kMaxSenseLength = 64;
std::vector<std::uint8_t> EncodeKernelReport(const ScsiCompletion& completion);
// Nothing for a report shorter than its header or with more sense than kMaxSenseLength.
std::optional<ScsiCompletion> ParseKernelReport(std::span<const std::uint8_t> report);

// One line for the user: "CHECK CONDITION, sense key ABORTED COMMAND, ASC/ASCQ 00/00, ATA status
// 0x51 error 0x04 (sense 72 0b ...)".
std::string DescribeCompletion(const ScsiCompletion& completion);

} // namespace platform::ata
