#include "ValueDrops.h"

#include "NumberText.h"
#include "NvmeRows.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

// An NVMe row against its saved value: worse when a warning bit appeared, the spare or the
// life left fell, or an error count grew. Temperatures and counters that grow in normal use are
// never compared; a saved value that cannot be read counts as worse for the rows that are.
bool FigureGotWorse(const ShownRow& row, std::string_view savedValue)
{
    if (row.Kind == RowKind::Temperature || row.Kind == RowKind::UsageCount)
        return false;
    const auto saved = ReadWholeNumber<std::uint64_t>(savedValue);
    if (!saved || !row.Figure)
        return true;
    const std::uint64_t now = *row.Figure;
    switch (row.Kind) {
    case RowKind::WarningBits:
        return (now & ~*saved) != 0;
    case RowKind::Spare:
    case RowKind::LifeLeft:
        return now < *saved;
    case RowKind::ErrorCount:
        return now > *saved;
    case RowKind::Normalised:
    case RowKind::Temperature:
    case RowKind::UsageCount:
        break;
    }
    return false;
}

// A line is compared by the rule of the row it names. An ATA row compares as it always has:
// the line counts as dropped when the comparison cannot be made. Lines and rows of an NVMe
// drive only count a figure that got worse, so a position that changed kind between two reads
// warns of nothing.
bool Dropped(std::string_view savedLine, const ShownRow* row, bool nvmeShown)
{
    const std::size_t equals = savedLine.find('=');
    const std::string_view name = savedLine.substr(0, equals);
    const bool rowIsNvme = row != nullptr && row->Kind != RowKind::Normalised;
    if (rowIsNvme || (nvmeShown && row == nullptr) || IsNvmeRowName(name))
        return rowIsNvme && equals != std::string_view::npos && row->Name == name &&
               FigureGotWorse(*row, savedLine.substr(equals + 1));
    if (row == nullptr || equals == std::string_view::npos)
        return true;
    const auto savedValue = ReadWholeNumber<std::int16_t>(savedLine.substr(equals + 1));
    if (!savedValue)
        return true;
    return row->Name == name && row->CurrentValue < *savedValue;
}

} // namespace

std::vector<std::string> CheckValueDrops(std::span<const std::string> savedLines,
                                         std::span<const ShownRow> rows)
{
    const bool nvmeShown = std::any_of(rows.begin(), rows.end(), [](const ShownRow& row) {
        return row.Kind != RowKind::Normalised;
    });
    std::vector<std::string> dropped;
    for (std::size_t k = 0; k < savedLines.size(); ++k) {
        const std::string_view line = savedLines[k];
        if (Dropped(line, k < rows.size() ? &rows[k] : nullptr, nvmeShown))
            dropped.emplace_back(line.substr(0, line.find('=')));
    }
    return dropped;
}

std::string DropWarningText(std::span<const std::string> droppedNames)
{
    std::string text = "W A R N I N G !\r\n\r\n";
    text += std::to_string(droppedNames.size()) + " S.M.A.R.T. value(s) dropped:\r\n\r\n";
    for (const std::string& name : droppedNames)
        text += name + "\r\n";
    text += "\r\n";
    text += "Please see main program interface\r\n";
    text += "for more information.";
    return text;
}
