/*
 * Decodes the ATA SMART data and self-test log sectors, and NVMe Identify Controller data and the
 * Device Self-test log, into the shared self-test shapes. The constants are byte offsets into each
 * record, and each multi-byte field is read little-endian through LittleEndian. The ATA log must
 * pass its checksum and is read backwards around its circle of 21 entries from the newest index;
 * NVMe results are taken in stored order, the first as the newest. In both logs an entry of all
 * zero bytes is skipped as never written.
 */
#include "SelfTestDecoding.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace {

// SMART READ DATA.
constexpr std::size_t kExecutionStatusAt = 363;
constexpr std::size_t kOfflineCapabilityAt = 367;
constexpr std::size_t kErrorLoggingAt = 370;
constexpr std::size_t kShortMinutesAt = 372;
constexpr std::size_t kExtendedMinutesAt = 373;
constexpr std::size_t kConveyanceMinutesAt = 374;
constexpr std::size_t kLongExtendedMinutesAt = 375; // a word, when byte 373 holds FFh
// Bits of the off-line data collection capability byte.
constexpr BYTE kSelfTestBit = 1u << 4;
constexpr BYTE kConveyanceBit = 1u << 5;
constexpr BYTE kErrorLoggingBit = 1u << 0;
// The high nibble of a status byte while a test is still running.
constexpr BYTE kStatusInProgress = 0xF;

// The self-test log sector: a revision word, 21 entries of 24 bytes, the newest's 1-based index.
constexpr std::size_t kAtaEntries = 21;
constexpr std::size_t kAtaEntryLength = 24;
constexpr std::size_t kAtaFirstEntryAt = 2;
constexpr std::size_t kNewestIndexAt = 508;
// A failing LBA of all ones means the drive names none.
constexpr std::uint32_t kNoFailingLba = 0xFFFFFFFF;

// Identify Controller.
constexpr std::size_t kOacsAt = 256;
constexpr std::size_t kEdsttAt = 316;
constexpr unsigned kOacsSelfTestBit = 1u << 4;

// The Device Self-test log: the operation running, its completion, then 20 results of 28 bytes.
constexpr std::size_t kNvmeResults = 20;
constexpr std::size_t kNvmeResultLength = 28;
// Byte 0 holds the operation running and byte 1 its completion; the results start at byte 4.
constexpr std::size_t kNvmeFirstResultAt = 4;
constexpr BYTE kNvmeShort = 0x1;
constexpr BYTE kNvmeExtended = 0x2;
constexpr BYTE kNvmeUnusedResult = 0xF;
constexpr BYTE kNvmeFailedSegmentResult = 0x7; // the segment number names the first failed one
constexpr BYTE kNvmeLbaValidBit = 1u << 1;

// Reads `length` bytes from `at`, the last one most significant, so at most 8 fit: bytes 10h and
// 27h give 2710h, which is 10000.
template <typename Bytes>
std::uint64_t LittleEndian(const Bytes& bytes, std::size_t at, std::size_t length)
{
    std::uint64_t value = 0;
    for (std::size_t i = length; i-- > 0;)
        value = value << 8 | bytes[at + i];
    return value;
}

// The off-line (0x) and captive (8x) forms of one test map to the same type.
SelfTestType AtaTestType(BYTE subcommand)
{
    switch (subcommand) {
    case 0:
        return SelfTestType::Offline;
    case 1:
    case 0x81:
        return SelfTestType::Short;
    case 2:
    case 0x82:
        return SelfTestType::Extended;
    case 3:
    case 0x83:
        return SelfTestType::Conveyance;
    case 4:
    case 0x84:
        return SelfTestType::Selective;
    default:
        return SelfTestType::Other;
    }
}

// Status codes 9 to Eh come out Unknown.
SelfTestResult AtaResult(BYTE status)
{
    if (status == 0)
        return SelfTestResult::Passed;
    if (status == 1)
        return SelfTestResult::AbortedByHost;
    if (status == 2)
        return SelfTestResult::Interrupted;
    if (status >= 3 && status <= 8)
        return SelfTestResult::Failed;
    if (status == kStatusInProgress)
        return SelfTestResult::InProgress;
    return SelfTestResult::Unknown;
}

// Byte 0 is the subcommand, byte 1 the status nibble high and the remaining tenths low, bytes 2
// and 3 power-on hours, bytes 5 to 8 the failing LBA. Status byte 73h gives code 7, Failed, with
// 30 percent remaining. An LBA is kept only for a failed test.
SelfTestEntry AtaEntry(const Sector& sector, std::size_t at)
{
    SelfTestEntry entry;
    entry.typeCode = sector[at];
    entry.type = AtaTestType(entry.typeCode);
    entry.statusCode = static_cast<std::uint8_t>(sector[at + 1] >> 4);
    entry.result = AtaResult(entry.statusCode);
    entry.percentRemaining = static_cast<std::uint8_t>((sector[at + 1] & 0x0F) * 10);
    entry.powerOnHours = LittleEndian(sector, at + 2, 2);
    const auto lba = static_cast<std::uint32_t>(LittleEndian(sector, at + 5, 4));
    if (entry.result == SelfTestResult::Failed && lba != kNoFailingLba)
        entry.failingLba = lba;
    return entry;
}

SelfTestType NvmeTestType(BYTE code)
{
    if (code == kNvmeShort)
        return SelfTestType::Short;
    if (code == kNvmeExtended)
        return SelfTestType::Extended;
    return SelfTestType::Other;
}

SelfTestResult NvmeResult(BYTE result)
{
    switch (result) {
    case 0x0:
        return SelfTestResult::Passed;
    case 0x1: // a Device Self-test command
    case 0x3: // the namespace removed
    case 0x4: // a Format NVM command
    case 0x8: // unknown reason
    case 0x9: // a sanitize operation
        return SelfTestResult::AbortedByHost;
    case 0x2:
        return SelfTestResult::Interrupted;
    case 0x5:
    case 0x6:
    case 0x7:
        return SelfTestResult::Failed;
    default:
        return SelfTestResult::Unknown;
    }
}

} // namespace

// A byte 373 of FFh means the extended time does not fit a byte and is read from the word at 375.
SelfTestCapability AtaSelfTestCapability(const Sector& smartData)
{
    SelfTestCapability capability;
    const BYTE offline = smartData[kOfflineCapabilityAt];
    capability.selfTests = (offline & kSelfTestBit) != 0;
    capability.conveyance = (offline & kConveyanceBit) != 0;
    capability.log = (smartData[kErrorLoggingAt] & kErrorLoggingBit) != 0;
    capability.shortMinutes = smartData[kShortMinutesAt];
    capability.extendedMinutes =
        smartData[kExtendedMinutesAt] == 0xFF
            ? static_cast<unsigned>(LittleEndian(smartData, kLongExtendedMinutesAt, 2))
            : smartData[kExtendedMinutesAt];
    capability.conveyanceMinutes = smartData[kConveyanceMinutesAt];
    return capability;
}

SelfTestProgress AtaSelfTestProgress(const Sector& smartData)
{
    SelfTestProgress progress;
    const BYTE status = smartData[kExecutionStatusAt];
    // A status of F4h means running with 40 percent remaining.
    progress.running = status >> 4 == kStatusInProgress;
    if (progress.running)
        progress.percentRemaining = static_cast<std::uint8_t>((status & 0x0F) * 10);
    return progress;
}

std::optional<SelfTestLog> DecodeAtaSelfTestLog(const Sector& logSector)
{
    // The bytes of the sector must sum to a multiple of 256, or the log is refused.
    if (std::accumulate(logSector.begin(), logSector.end(), 0u) % 256 != 0)
        return std::nullopt;
    // Index 0 means nothing is logged yet; above 21 the sector is refused.
    const std::size_t newest = logSector[kNewestIndexAt];
    if (newest > kAtaEntries)
        return std::nullopt;
    SelfTestLog log;
    if (newest == 0)
        return log;
    // Newest first, around the circle: newest, newest - 1, ..., 1, 21, ..., newest + 1.
    for (std::size_t step = 0; step < kAtaEntries; ++step) {
        // With newest 3 this visits 0-based indices 2, 1, 0, 20, 19 and on down to 3.
        const std::size_t index = (newest - 1 + kAtaEntries - step) % kAtaEntries;
        const std::size_t at = kAtaFirstEntryAt + index * kAtaEntryLength;
        const auto entryBytes = std::span(logSector).subspan(at, kAtaEntryLength);
        if (std::all_of(entryBytes.begin(), entryBytes.end(), [](BYTE b) { return b == 0; }))
            continue; // never written
        log.newestFirst.push_back(AtaEntry(logSector, at));
    }
    return log;
}

SelfTestCapability NvmeSelfTestCapability(const NvmeIdentifyData& identify)
{
    SelfTestCapability capability;
    // Bit 4 of the optional admin command support word; only the extended time comes from
    // Identify, so shortMinutes stays 0.
    capability.selfTests = (LittleEndian(identify, kOacsAt, 2) & kOacsSelfTestBit) != 0;
    capability.log = capability.selfTests; // the log comes with the command
    if (capability.selfTests)
        capability.extendedMinutes = static_cast<unsigned>(LittleEndian(identify, kEdsttAt, 2));
    return capability;
}

SelfTestProgress NvmeSelfTestProgress(const NvmeSelfTestLog& log)
{
    SelfTestProgress progress;
    const BYTE operation = log[0] & 0x0F;
    if (operation == 0)
        return progress;
    progress.running = true;
    progress.type = NvmeTestType(operation);
    // The low seven bits of byte 1 are percent complete: 30 leaves 70 remaining, 100 or more
    // leaves 0.
    const unsigned complete = log[1] & 0x7F;
    progress.percentRemaining = static_cast<std::uint8_t>(complete >= 100 ? 0 : 100 - complete);
    return progress;
}

SelfTestLog DecodeNvmeSelfTestLog(const NvmeSelfTestLog& log)
{
    SelfTestLog decoded;
    for (std::size_t n = 0; n < kNvmeResults; ++n) {
        const std::size_t at = kNvmeFirstResultAt + n * kNvmeResultLength;
        const auto result = std::span(log).subspan(at, kNvmeResultLength);
        // The test code sits in the high nibble of byte 0 and the result in the low one.
        const BYTE code = result[0] >> 4;
        const BYTE outcome = result[0] & 0x0F;
        // An entry marked unused, or one never written (test code 0 is no test).
        if (outcome == kNvmeUnusedResult ||
            std::all_of(result.begin(), result.end(), [](BYTE b) { return b == 0; }))
            continue;
        SelfTestEntry entry;
        entry.typeCode = code;
        entry.type = NvmeTestType(code);
        entry.statusCode = outcome;
        entry.result = NvmeResult(outcome);
        // Bytes 4 to 11 hold power-on hours, byte 2 the validity bits, bytes 16 to 23 the failing
        // LBA, and byte 1 the segment number.
        entry.powerOnHours = LittleEndian(result, 4, 8);
        if ((result[2] & kNvmeLbaValidBit) != 0)
            entry.failingLba = LittleEndian(result, 16, 8);
        if (outcome == kNvmeFailedSegmentResult)
            entry.failedSegment = result[1];
        decoded.newestFirst.push_back(entry);
    }
    return decoded;
}
