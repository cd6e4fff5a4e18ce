#pragma once
// The check's own state file: what one run read at each position, for the next run's drop
// check. Text lines (LF):
//
//   quillaro-check state 2
//   drive 0                  a position, 0 to 3, once at most
//   serial 5NJ0ABCD          the drive's serial number, trimmed
//   rows 2                   how many "NAME=value" lines follow, 0 to 255
//   Raw Read Error Rate=97   the window's saved-line form, which its drop rule reads
//   Spin Up Time=98
//   counters 1               how many "KEY=count" lines follow, 0 to 16: the counts whose
//   5=63                     growth the verdict warns of (DriveVerdict.h)
//   series 1                 how many textfile series lines follow, 0 to 255: the drive's
//   smartmon_...{...} 1      series as the last run that read it wrote them, written again
//                            while it sleeps
//
// A file of version 1 (no counters lines) is read as one whose drives saved no counts; one of
// version 2 (no series lines) as one whose drives saved no series.
//
// A file that strays from this in any way is damaged: the check then stops rather than warn
// of drops against values it cannot trust, or write over them.

#include "DriveVerdict.h"
#include "ProgramFolder.h"
#include "mSMARTCall.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SavedDrive {
    std::string SerialNumber;
    std::vector<std::string> Lines; // "NAME=value"
    DriveCounters Counters;
    std::vector<std::string> Series{}; // "name{labels} value"

    friend bool operator==(const SavedDrive&, const SavedDrive&) = default;
};

using CheckState = std::map<DriveSlot, SavedDrive>;

inline constexpr std::size_t kMaxSavedCounters = 16;
inline constexpr std::size_t kMaxSavedSeries = 255;

// Bounds the reading of a damaged or hostile file: four drives of at most 255 rows and 255
// series.
inline constexpr platform::LineLimits kCheckStateLimits{
    1 + 4 * (5 + 255 + kMaxSavedCounters + kMaxSavedSeries), 4096};

std::string CheckStateText(const CheckState& state);

// Nothing when the lines are not a state file.
std::optional<CheckState> ReadCheckState(std::span<const std::string> lines);
