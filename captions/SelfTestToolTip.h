#pragma once
// The drive line's tooltip line for a drive's own tests.

#include "SelfTests.h"

#include <optional>
#include <string>

// "Last self-test: short, completed without error, at 1234 hours", or "Self-test in progress,
// 40% remaining"; empty for a drive without a self-test log to tell from (none kept, refused,
// damaged) and for one that has logged no test.
std::string SelfTestToolTip(const std::optional<DriveSelfTests>& tests);
