/*
 * Writes and reads the check's state file. CheckStateText always writes the newest header.
 * ReadCheckState accepts any of the three headers and, for each drive block, reads the drive,
 * serial and rows lines, then the rows, then the counters and series sections that the header's
 * version carries. Every section reader moves one shared index, at, past what it read and fails on
 * any stray line, so a damaged file yields no state at all rather than part of one.
 */
#include "CheckState.h"

#include "DriverKit.h"
#include "NumberText.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kHeader = "quillaro-check state 3";
constexpr std::string_view kHeaderWithoutSeries = "quillaro-check state 2";
constexpr std::string_view kHeaderWithoutCounters = "quillaro-check state 1";

// The rest of `line` after `key` and one blank; nothing when the line has another key.
std::optional<std::string_view> Field(std::string_view line, std::string_view key)
{
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

// The "counters N" line at `at` and its N "KEY=count" lines; `at` moves past them.
bool ReadCounters(std::span<const std::string> lines, std::size_t& at, DriveCounters& counters)
{
    if (at >= lines.size())
        return false;
    const auto count = ReadWholeNumber<unsigned>(Field(lines[at], "counters").value_or(""));
    ++at;
    // Subtracting at from the size avoids overflow in at + count; at is at most size here because
    // it was below size before the increment.
    if (!count || *count > kMaxSavedCounters || lines.size() - at < *count)
        return false;
    for (const std::string& line : lines.subspan(at, *count)) {
        const std::size_t equals = line.find('=');
        const auto value = equals == std::string::npos
                               ? std::nullopt
                               : ReadWholeNumber<std::uint64_t>(std::string_view(line).substr(equals + 1));
        // A line with no '=', an empty key, an unreadable count or a key already seen is damage;
        // emplace's false second catches the duplicate.
        if (!value || equals == 0 || !counters.emplace(line.substr(0, equals), *value).second)
            return false;
    }
    at += *count;
    return true;
}

// A drive's series as TextfileMetrics writes it: a smartmon_ or quillaro_ metric name, its
// labels, a blank and a whole number. Anything else (a comment, a line of another exporter)
// would be written into the textfile as it stands, so it is damage.
bool IsDriveSeries(std::string_view line)
{
    if (!line.starts_with("smartmon_") && !line.starts_with("quillaro_"))
        return false;
    // The name is the run of lowercase letters, digits and '_'; the first other char must be '{'
    // or the blank before the value, and npos means the line has no value at all.
    const std::size_t nameEnd = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_");
    const std::size_t valueAt = line.rfind(' ');
    if (nameEnd == std::string_view::npos || valueAt == std::string_view::npos ||
        line.substr(0, nameEnd) == "quillaro_drives_found")
        return false;
    // For smartmon_x{a="1"} 5, nameEnd is at '{' and the char before the last blank is '}'; for
    // quillaro_y 5, nameEnd equals valueAt. Because rfind finds the last blank, blanks inside the
    // labels do no harm.
    const bool labelled = line[nameEnd] == '{' && valueAt > nameEnd && line[valueAt - 1] == '}';
    return (labelled || nameEnd == valueAt) &&
           ReadWholeNumber<std::uint64_t>(line.substr(valueAt + 1)).has_value();
}

// The "series N" line at `at` and its N series lines; `at` moves past them.
bool ReadSeries(std::span<const std::string> lines, std::size_t& at,
                std::vector<std::string>& series)
{
    if (at >= lines.size())
        return false;
    const auto count = ReadWholeNumber<unsigned>(Field(lines[at], "series").value_or(""));
    ++at;
    // The same bounds as for counters, with the series cap.
    if (!count || *count > kMaxSavedSeries || lines.size() - at < *count)
        return false;
    for (const std::string& line : lines.subspan(at, *count)) {
        if (!IsDriveSeries(line))
            return false;
        series.push_back(line);
    }
    at += *count;
    return true;
}

} // namespace

std::string CheckStateText(const CheckState& state)
{
    // A file read at an older version comes back out as version 3.
    std::string text = std::string(kHeader) + '\n';
    // The map orders drives by slot, so the same state always gives the same text.
    for (const auto& [slot, drive] : state) {
        text += "drive " + std::to_string(slot) + '\n';
        text += "serial " + drive.SerialNumber + '\n';
        text += "rows " + std::to_string(drive.Lines.size()) + '\n';
        for (const std::string& line : drive.Lines)
            text += line + '\n';
        text += "counters " + std::to_string(drive.Counters.size()) + '\n';
        for (const auto& [key, count] : drive.Counters)
            text += key + '=' + std::to_string(count) + '\n';
        // Series beyond kMaxSavedSeries are left out, because ReadCheckState refuses a larger
        // count.
        const std::size_t series = std::min(drive.Series.size(), kMaxSavedSeries);
        text += "series " + std::to_string(series) + '\n';
        for (std::size_t i = 0; i < series; ++i)
            text += drive.Series[i] + '\n';
    }
    return text;
}

std::optional<CheckState> ReadCheckState(std::span<const std::string> lines)
{
    // The header's version decides which sections each drive block must carry.
    if (lines.empty() || (lines[0] != kHeader && lines[0] != kHeaderWithoutSeries &&
                          lines[0] != kHeaderWithoutCounters))
        return std::nullopt;
    const bool withCounters = lines[0] != kHeaderWithoutCounters;
    const bool withSeries = lines[0] == kHeader;
    CheckState state;
    std::size_t at = 1;
    while (at < lines.size()) {
        // Each drive block starts with at least the drive, serial and rows lines; fewer lines left
        // means the file is cut short.
        if (lines.size() - at < 3)
            return std::nullopt;
        const auto slot = ReadWholeNumber<unsigned>(Field(lines[at], "drive").value_or(""));
        const auto serial = Field(lines[at + 1], "serial");
        const auto count = ReadWholeNumber<unsigned>(Field(lines[at + 2], "rows").value_or(""));
        // A slot of kPositionCount or more, a missing serial key or more than 255 rows is damage.
        if (!slot || *slot >= kPositionCount || !serial || !count || *count > 255)
            return std::nullopt;
        at += 3;
        if (lines.size() - at < *count)
            return std::nullopt;
        SavedDrive drive{std::string(*serial), {}, {}};
        for (const std::string& line : lines.subspan(at, *count)) {
            // A row without '=' is not a saved NAME=value line.
            if (line.find('=') == std::string::npos)
                return std::nullopt;
            drive.Lines.push_back(line);
        }
        at += *count;
        // Older versions skip these sections, so Counters or Series stays empty.
        if (withCounters && !ReadCounters(lines, at, drive.Counters))
            return std::nullopt;
        if (withSeries && !ReadSeries(lines, at, drive.Series))
            return std::nullopt;
        // A slot seen twice fails, so each position appears at most once.
        if (!state.emplace(static_cast<DriveSlot>(*slot), std::move(drive)).second)
            return std::nullopt;
    }
    // A header with no drive blocks gives an empty state, not nothing.
    return state;
}
