#pragma once
// A drive's self-tests in words: the names of the tests, how a logged one ended, and the one
// line that sums up the latest, as the drive line's tooltip shows it.

#include "SelfTests.h"

#include <string>
#include <string_view>

// "short", "extended", "conveyance", "off-line", "selective", "other".
std::string_view SelfTestTypeName(SelfTestType type);

// The logged test's name: its type's, with " captive" for ATA's captive forms ("short captive").
std::string SelfTestEntryTypeName(const SelfTestEntry& entry);

// "completed without error", "aborted by the host", "interrupted by a reset", "failed",
// "in progress", "of unknown outcome".
std::string_view SelfTestResultText(SelfTestResult result);

// "Self-test in progress, 40% remaining" while one runs, else "Last self-test: short, completed
// without error, at 1234 hours" (a failure names its LBA: "extended, failed at LBA 4660, at 1234
// hours"); empty when the drive tells neither.
std::string SelfTestSummary(const DriveSelfTests& tests);
