#pragma once
// The dump tool's text for a drive's own tests: which tests it runs and how long it asks a
// caller to wait before polling, the test running now, and its self-test log laid out as the
// peer tools print it, so that the two can be read side by side: an ATA drive's as
// `smartctl -l selftest`, an NVMe drive's as `nvme self-test-log`.

#include "SelfTests.h"

#include <string>

// For an ATA drive, e.g.
//
//   Self-tests         short (1 min), extended (42 min)
//   Self-test log
//   Num  Test_Description    Status                  Remaining  LifeTime(hours)  LBA_of_first_error
//   # 1  Short offline       Completed without error       00%      1234         -
//
// (each line indented by two spaces). An NVMe drive's log is its progress and one block per
// result, each field as nvme-cli writes it; the fields the drive's record does not keep (the
// valid-information flags, namespace, status code and vendor bytes) are left out, and so are
// the unused results.
std::string SelfTestDumpText(const DriveSelfTests& tests);
