/*
 * Reads SCSI sense data in fixed or descriptor format into SenseData, packs a ScsiCompletion into
 * a kernel report and back, and renders a completion as text. ParseSense picks the parser by
 * response code. The descriptor parser looks for the ATA status return descriptor, while the fixed
 * parser takes the register bytes from one of two places depending on the VALID bit. The report is
 * a 9-byte header (SCSI status, host and driver status as little-endian 16-bit words, residual as
 * 32 bits) followed by at most kMaxSenseLength sense bytes.
 */
#include "AtaSense.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform::ata {
namespace {

constexpr std::uint8_t kAtaStatusReturnDescriptor = 0x09;
// Two header bytes plus twelve, enough to reach index 13 read below.
constexpr std::size_t kAtaStatusReturnLength = 14;
constexpr std::uint8_t kInformationValid = 0x80;

std::optional<SenseData> ParseDescriptorSense(std::span<const std::uint8_t> sense)
{
    // Eight bytes is the descriptor-format header; byte 7 gives how many descriptor bytes follow
    // it.
    if (sense.size() < 8)
        return std::nullopt;
    SenseData data{static_cast<std::uint8_t>(sense[1] & 0x0F), sense[2], sense[3], std::nullopt,
                   std::nullopt};
    // The end is clamped to the bytes received: 20 bytes claiming 40 more gives an end of 20.
    const std::size_t end = std::min<std::size_t>(sense.size(), 8u + sense[7]);
    // Each step skips a descriptor's two header bytes plus its own length; both header bytes must
    // lie before the end before sense[at + 1] is read.
    for (std::size_t at = 8; at + 2 <= end; at += 2u + sense[at + 1]) {
        // A descriptor cut short by the end keeps its truncated size, which the size test below
        // then rejects.
        const auto descriptor =
            sense.subspan(at, std::min<std::size_t>(end - at, 2u + sense[at + 1]));
        if (descriptor[0] == kAtaStatusReturnDescriptor &&
            descriptor.size() >= kAtaStatusReturnLength) {
            // The low byte of each 16-bit field: count 5, LBA 7, 9 and 11.
            data.registers = AtaOutcome{descriptor[3], descriptor[13]};
            data.taskfile =
                AtaTaskfile{descriptor[3],  descriptor[5],  descriptor[7], descriptor[9],
                            descriptor[11], descriptor[12], descriptor[13]};
            // Only the first matching descriptor is used.
            break;
        }
    }
    return data;
}

// Fixed format is libata's whenever the helper reads it, as only libata's devices are ever
// opened. From Linux 6.10 it sets the VALID bit and puts the ATA error and status in the
// information field (bytes 3 and 4), as the SCSI/ATA Translation standard has them; before,
// it left VALID clear and wrote error, status, device and count at bytes 8 to 11.
std::optional<SenseData> ParseFixedSense(std::span<const std::uint8_t> sense)
{
    // Fourteen bytes are needed to reach ASC and ASCQ at bytes 12 and 13.
    if (sense.size() < 14)
        return std::nullopt;
    SenseData data{static_cast<std::uint8_t>(sense[2] & 0x0F), sense[12], sense[13], std::nullopt,
                   std::nullopt};
    if ((sense[0] & kInformationValid) != 0)
        data.registers = AtaOutcome{sense[3], sense[4]};
    else
        data.registers = AtaOutcome{sense[8], sense[9]};
    return data;
}

std::string Hex(unsigned value, int digits)
{
    std::array<char, 8> text{};
    // The 8-byte buffer holds up to seven digits and the terminator; snprintf truncates anything
    // longer.
    std::snprintf(text.data(), text.size(), "%0*x", digits, value);
    return text.data();
}

std::string ScsiStatusName(std::uint8_t status)
{
    switch (status) {
    case 0x00:
        return "GOOD";
    case 0x02:
        return "CHECK CONDITION";
    case 0x08:
        return "BUSY";
    case 0x18:
        return "RESERVATION CONFLICT";
    case 0x28:
        return "TASK SET FULL";
    case 0x40:
        return "TASK ABORTED";
    default:
        return "SCSI status 0x" + Hex(status, 2);
    }
}

std::string SenseKeyName(std::uint8_t key)
{
    static constexpr const char* kNames[16] = {
        "NO SENSE",       "RECOVERED ERROR", "NOT READY",      "MEDIUM ERROR",
        "HARDWARE ERROR", "ILLEGAL REQUEST", "UNIT ATTENTION", "DATA PROTECT",
        "BLANK CHECK",    "VENDOR SPECIFIC", "COPY ABORTED",   "ABORTED COMMAND",
        "EQUAL",          "VOLUME OVERFLOW", "MISCOMPARE",     "COMPLETED"};
    // The mask keeps any byte within the sixteen names.
    return kNames[key & 0x0F];
}

} // namespace

std::optional<SenseData> ParseSense(std::span<const std::uint8_t> sense)
{
    if (sense.empty())
        return std::nullopt;
    // The top bit is fixed format's VALID bit, so it is masked off before matching; 0x70 and 0x71
    // are fixed format, 0x72 and 0x73 descriptor, and anything else parses as nothing.
    switch (sense[0] & 0x7F) {
    case 0x70:
    case 0x71:
        return ParseFixedSense(sense);
    case 0x72:
    case 0x73:
        return ParseDescriptorSense(sense);
    default:
        return std::nullopt;
    }
}

std::vector<std::uint8_t> EncodeKernelReport(const ScsiCompletion& completion)
{
    // Passing through uint32 keeps a negative residual's bit pattern, which ParseKernelReport's
    // casts restore.
    const auto residual = static_cast<std::uint32_t>(completion.residual);
    std::vector<std::uint8_t> report{
        completion.scsiStatus,
        static_cast<std::uint8_t>(completion.hostStatus),
        static_cast<std::uint8_t>(completion.hostStatus >> 8),
        static_cast<std::uint8_t>(completion.driverStatus),
        static_cast<std::uint8_t>(completion.driverStatus >> 8),
        static_cast<std::uint8_t>(residual),
        static_cast<std::uint8_t>(residual >> 8),
        static_cast<std::uint8_t>(residual >> 16),
        static_cast<std::uint8_t>(residual >> 24),
    };
    // Sense beyond kMaxSenseLength is dropped, so every encoded report fits the bounds
    // ParseKernelReport accepts.
    const auto sense =
        std::span(completion.sense).first(std::min(completion.sense.size(), kMaxSenseLength));
    report.insert(report.end(), sense.begin(), sense.end());
    return report;
}

std::optional<ScsiCompletion> ParseKernelReport(std::span<const std::uint8_t> report)
{
    if (report.size() < kKernelReportHeaderLength ||
        report.size() > kKernelReportHeaderLength + kMaxSenseLength)
        return std::nullopt;
    // Little-endian: the byte at `at` is the low one, so bytes 34 12 read as 0x1234.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint16_t>(report[at] | report[at + 1] << 8);
    };
    ScsiCompletion completion;
    completion.scsiStatus = report[0];
    completion.hostStatus = word(1);
    completion.driverStatus = word(3);
    // The two words rebuild the 32-bit residual, with the low word first.
    completion.residual = static_cast<std::int32_t>(static_cast<std::uint32_t>(word(5)) |
                                                    static_cast<std::uint32_t>(word(7)) << 16);
    completion.sense.assign(report.begin() + kKernelReportHeaderLength, report.end());
    return completion;
}

std::string DescribeCompletion(const ScsiCompletion& completion)
{
    std::string text = ScsiStatusName(completion.scsiStatus);
    if (completion.hostStatus != 0)
        text += ", host status 0x" + Hex(completion.hostStatus, 4);
    // The kDriverSense bit is left out, the same bits DecodeCompletion ignores before it counts a
    // transport error.
    if ((completion.driverStatus & ~kDriverSense) != 0)
        text += ", driver status 0x" + Hex(completion.driverStatus, 4);
    if (completion.residual != 0)
        text += ", " + std::to_string(completion.residual) + " bytes not transferred";
    if (completion.sense.empty())
        return text;
    // Sense that does not parse gets no decoded fields, but its raw bytes are still listed below.
    if (const auto sense = ParseSense(completion.sense)) {
        text += ", sense key " + SenseKeyName(sense->key) + ", ASC/ASCQ " + Hex(sense->asc, 2) +
                "/" + Hex(sense->ascq, 2);
        if (sense->registers)
            text += ", ATA status 0x" + Hex(sense->registers->status, 2) + " error 0x" +
                    Hex(sense->registers->error, 2);
    }
    text += " (sense";
    for (const std::uint8_t byte : completion.sense)
        text += " " + Hex(byte, 2);
    return text + ")";
}

} // namespace platform::ata
