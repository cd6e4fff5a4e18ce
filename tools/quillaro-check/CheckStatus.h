#pragma once
// The check's verdict as a monitoring plugin's exit status, and as the priority of its lines in
// the journal.

#include <span>
#include <string_view>

struct DriveCheck;

// The exit statuses of Nagios' plugins, which Icinga and the like read too.
enum class CheckStatus : int { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

// No drive to check at any position, none kept from the check by a lack of permission: beyond
// the plugins' four statuses, so that a systemd unit can take it for success.
inline constexpr int kNoDriveStatus = 4;

// The drive's verdict (DriveVerdict.h).
CheckStatus StatusOf(const DriveCheck& check);

// The worse of two statuses in monitoring plugins' order: Critical, Warning, Unknown, Ok.
CheckStatus Worse(CheckStatus one, CheckStatus other);

// The worst of the drives' statuses, Critical before Warning before Unknown; Ok for none.
CheckStatus WorstStatus(std::span<const DriveCheck> checks);

// The sd-daemon priority that starts a line the journal keeps: "<2>" (crit) for Critical, "<4>"
// (warning) for Warning, "<6>" (info) for Ok and "<3>" (err) for Unknown, the check's errors.
std::string_view JournalPrefix(CheckStatus status);
