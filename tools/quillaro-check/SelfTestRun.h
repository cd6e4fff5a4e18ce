#pragma once
// quillaro-check --self-test: a drive's own test started (or aborted) at one position or on every
// drive, and, when asked, waited for until the drive logs its result.
//
// The exit status: 0 every test started (or aborted); 3 a drive that does not run the test, is
// running one already, refused the command or needs a right the caller lacks (each said on
// stderr); kNoDriveStatus no ATA or NVMe drive anywhere. Waiting, the results count too: 2 a
// test that failed, 3 one that ended without a result (aborted, interrupted, not logged) or that
// still runs after three times the time the drive gives (a day when it gives none).

#include "CheckStatus.h"
#include "DiskBackend.h"
#include "SelfTests.h"
#include "mSMARTCall.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Where a run tells what happens, and how it waits.
struct SelfTestConsole {
    std::function<void(CheckStatus, const std::string&)> Line; // a drive's outcome, for stdout
    std::function<void(const std::string&)> Note;     // left alone: not supported, already testing
    std::function<void(const std::string&)> Problem;  // refused, or the result could not be had
    std::function<void(const std::string&)> Progress; // redrawn in place; empty: not shown
    std::function<void(std::chrono::seconds)> Sleep;
};

struct SelfTestOrder {
    SelfTestCommand Command = SelfTestCommand::Short;
    std::optional<DriveSlot> Position; // none: every drive
    bool Wait = false;                 // ignored for an abort
};

int RunSelfTest(platform::DiskBackend& disk, const SelfTestOrder& order,
                const SelfTestConsole& console);

// How long to wait between two looks at a running test: a twentieth of the time the drive says
// the test takes, between 5 seconds and a minute, so that the progress moves and the result is
// seen within a minute of the end; a minute when the drive says nothing.
std::chrono::seconds PollInterval(const SelfTestCapability& capability, SelfTestCommand command);

// The command's name on the command line: "short", "extended", "conveyance", "abort"; nothing
// for another word.
std::optional<SelfTestCommand> SelfTestCommandNamed(std::string_view name);
