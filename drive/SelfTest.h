#pragma once
// A drive's own tests, as it reports them: whether it can run them and how long they take, the
// test running now, and its self-test log. ATA and NVMe drives say these in different records;
// both decode to the same shapes here, so the check, the dump and the window speak of one thing.

#include <cstdint>
#include <optional>
#include <vector>

// What a self-test asked of the drive is.
enum class SelfTestType : std::uint8_t {
    Short,
    Extended,
    Conveyance, // ATA only: damage from transport
    Offline,    // ATA's off-line data collection, logged by some drives
    Selective,  // ATA's selective self-test (spans the host chose)
    Other,      // captive forms, vendor-specific codes
};

// What a caller asks a drive to do.
enum class SelfTestCommand : std::uint8_t { Short, Extended, Conveyance, Abort };

// How a logged test ended.
enum class SelfTestResult : std::uint8_t {
    Passed,        // completed without error
    AbortedByHost, // ATA 1; NVMe 1, 3, 4, 8, 9 (a command, namespace removal, format, sanitize)
    Interrupted,   // ATA 2 (a reset); NVMe 2 (a controller reset)
    Failed,        // ATA 3 to 8; NVMe 5 to 7
    InProgress,    // ATA Fh
    Unknown,       // a reserved code
};

struct SelfTestEntry {
    SelfTestType type = SelfTestType::Other;
    std::uint8_t typeCode = 0; // as logged: ATA's subcommand, NVMe's test code
    SelfTestResult result = SelfTestResult::Unknown;
    std::uint8_t statusCode = 0;       // as logged: ATA's status nibble, NVMe's result nibble
    std::uint8_t percentRemaining = 0; // ATA: tenths remaining when it ended, times ten
    std::uint64_t powerOnHours = 0;
    std::optional<std::uint64_t> failingLba;   // when the drive names one
    std::optional<std::uint8_t> failedSegment; // NVMe: the first segment that failed

    friend bool operator==(const SelfTestEntry&, const SelfTestEntry&) = default;
};

// The entries a drive keeps, newest first; unused entries are left out.
struct SelfTestLog {
    std::vector<SelfTestEntry> newestFirst;

    friend bool operator==(const SelfTestLog&, const SelfTestLog&) = default;
};

// The test running now, if one is.
struct SelfTestProgress {
    bool running = false;
    std::uint8_t percentRemaining = 0;
    std::optional<SelfTestType> type; // NVMe says which test runs; ATA does not

    friend bool operator==(const SelfTestProgress&, const SelfTestProgress&) = default;
};

// Which tests a drive runs and how long it asks a caller to wait before polling.
struct SelfTestCapability {
    bool selfTests = false;    // short and extended
    bool conveyance = false;   // ATA only
    bool log = false;          // the self-test log can be read
    unsigned shortMinutes = 0; // 0: the drive gives none
    unsigned extendedMinutes = 0;
    unsigned conveyanceMinutes = 0;

    friend bool operator==(const SelfTestCapability&, const SelfTestCapability&) = default;
};
