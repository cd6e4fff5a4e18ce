#pragma once
// A drive's own tests, asked of the drive at a position: what it can run, what runs now and what
// it logged, read with read-only requests; and the start or abort of a test, which changes the
// drive and is sent only after its capability and progress allow it.

#include "DiskBackend.h"
#include "DriveSectors.h"
#include "SelfTest.h"

#include <optional>

struct DriveSelfTests {
    bool nvme = false;
    SelfTestCapability capability;
    SelfTestProgress progress;
    std::optional<SelfTestLog> log; // nothing when unsupported, refused or damaged

    friend bool operator==(const DriveSelfTests&, const DriveSelfTests&) = default;
};

// Reads capability, progress and log of the drive at `position` (0..3) with read-only requests;
// nothing when no drive answers there (an empty position, an ATAPI device, a drive that refuses
// its SMART data or identify query).
std::optional<DriveSelfTests> ReadSelfTests(platform::DiskBackend& disk, int position);

// The same from a drive read that asked for the self-test log; nothing for a read that found no
// drive, or an ATA drive whose SMART data it could not read.
std::optional<DriveSelfTests> SelfTestsOf(const DriveSectors& sectors);

enum class SelfTestStart { Started, NotSupported, AlreadyRunning, NeedsRights, Failed };

// Starts (or aborts) a test; checks support and a test already running first (abort excepted).
// NeedsRights: the transport refused because the caller lacks the right to change the disk.
SelfTestStart StartSelfTest(platform::DiskBackend& disk, int position, SelfTestCommand command);
