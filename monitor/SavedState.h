#pragma once
// The state file (installation::StateFile, smdata.bin): the settings and the last attribute
// values, as text lines ending in CR LF. Lines 1 to 5 hold numbers in the print-a-number form
// (" 30 "), then one "NAME=value" line per shown attribute row.

#include "ProgramFolder.h"
#include "ShownRow.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Five number lines and at most 255 attribute lines; a sound line is a few dozen bytes, so a
// damaged or hostile file costs at most a few hundred kilobytes of reading.
inline constexpr platform::LineLimits kStateFileLimits{5 + 255, 1024};

// What SaveState writes besides the rows.
struct SavedSettings {
    std::uint8_t SelectedDrive = 0;
    std::uint8_t IntervalMinutes = 0;
    std::uint8_t WarnOnDrop = 0;
    std::uint8_t SaveHtmlReport = 0;
};

// The file's content as read. A number line that is not a whole number from 0 to 255 gives no
// value: the field it feeds keeps what it had.
struct SavedState {
    std::optional<std::uint8_t> SelectedDrive;
    std::optional<std::uint8_t> IntervalMinutes;
    std::optional<std::uint8_t> WarnOnDrop;
    std::optional<std::uint8_t> SaveHtmlReport;
    // As many lines as line 5 counts; missing lines are empty; none when the count is damaged.
    std::vector<std::string> SavedLines;
};

// One row's line, "NAME=value", without its line end.
std::string SavedLineOf(const ShownRow& row);

// The whole file: the settings, the number of rows, one line per row.
std::string SavedStateText(const SavedSettings& settings, std::span<const ShownRow> rows);

// Reads the file's lines as the start-up and the periodic check do.
SavedState ReadSavedState(std::span<const std::string> lines);

// A whole number from 0 to 255, with blanks around it allowed.
std::optional<std::uint8_t> ReadByteNumber(std::string_view line);

// Writes the state file unless it already holds exactly this content; false when the folder
// would not take it (the previous file then stays).
bool SaveState(platform::ProgramFolder& folder, const SavedSettings& settings,
               std::span<const ShownRow> rows);

// Reads the state file; nothing when it does not exist. A file that exists but cannot be read
// reads as empty lines.
std::optional<SavedState> LoadSavedState(const platform::ProgramFolder& folder);
