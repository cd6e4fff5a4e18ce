#include "SavedState.h"

#include "InstallationNames.h"
#include "NumberText.h"

namespace {

// Writes one number line in the print-a-number form: 30 becomes " 30 " followed by CR LF.
void AppendNumberLine(std::string& text, unsigned value)
{
    text += ' ';
    text += std::to_string(value);
    text += " \r\n";
}

} // namespace

std::string SavedLineOf(const ShownRow& row)
{
    return row.Name + '=' + CurrentValueText(row);
}

std::string SavedStateText(const SavedSettings& settings, std::span<const ShownRow> rows)
{
    std::string text;
    AppendNumberLine(text, settings.SelectedDrive);
    AppendNumberLine(text, settings.IntervalMinutes);
    AppendNumberLine(text, settings.WarnOnDrop);
    AppendNumberLine(text, settings.SaveHtmlReport);
    // The count is written in full, but ReadSavedState reads it as a byte number, so a count above
    // 255 reads back as damaged and no row lines are taken.
    AppendNumberLine(text, static_cast<unsigned>(rows.size()));
    for (const ShownRow& row : rows) {
        text += SavedLineOf(row);
        text += "\r\n";
    }
    return text;
}

std::optional<std::uint8_t> ReadByteNumber(std::string_view line)
{
    const auto number = ReadWholeNumber<unsigned>(line);
    if (!number || *number > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(*number);
}

SavedState ReadSavedState(std::span<const std::string> lines)
{
    const auto line = [&](std::size_t number) -> std::string_view {
        // Lines are numbered from 1, and a number past the end reads as an empty line, so a short
        // file gives absent settings and empty row lines instead of an out-of-range access.
        return number <= lines.size() ? std::string_view(lines[number - 1]) : std::string_view();
    };
    SavedState state;
    state.SelectedDrive = ReadByteNumber(line(1));
    state.IntervalMinutes = ReadByteNumber(line(2));
    state.WarnOnDrop = ReadByteNumber(line(3));
    state.SaveHtmlReport = ReadByteNumber(line(4));
    // A damaged or missing count gives 0, so no row lines are kept, and the count never exceeds
    // 255.
    const std::size_t count = ReadByteNumber(line(5)).value_or(0);
    for (std::size_t k = 1; k <= count; ++k)
        state.SavedLines.emplace_back(line(5 + k));
    return state;
}

bool SaveState(platform::ProgramFolder& folder, const SavedSettings& settings,
               std::span<const ShownRow> rows)
{
    // Every start and every periodic check saves: when nothing changed, the disk is not written.
    return folder.WriteChangedFile(installation::StateFile, SavedStateText(settings, rows));
}

std::optional<SavedState> LoadSavedState(const platform::ProgramFolder& folder)
{
    if (!folder.FileExists(installation::StateFile))
        return std::nullopt;
    const auto lines = folder.ReadLines(installation::StateFile, kStateFileLimits);
    return ReadSavedState(lines.value_or(std::vector<std::string>{}));
}
