#include "ValueDrops.h"

#include "NumberText.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace {

bool Dropped(std::string_view savedLine, const ShownRow* row)
{
    const std::size_t equals = savedLine.find('=');
    if (row == nullptr || equals == std::string_view::npos)
        return true;
    const auto savedValue = ReadWholeNumber<std::int16_t>(savedLine.substr(equals + 1));
    if (!savedValue)
        return true;
    return row->Name == savedLine.substr(0, equals) && row->CurrentValue < *savedValue;
}

} // namespace

std::vector<std::string> CheckValueDrops(std::span<const std::string> savedLines,
                                         std::span<const ShownRow> rows)
{
    std::vector<std::string> dropped;
    for (std::size_t k = 0; k < savedLines.size(); ++k) {
        const std::string_view line = savedLines[k];
        if (Dropped(line, k < rows.size() ? &rows[k] : nullptr))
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
