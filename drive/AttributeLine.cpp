#include "AttributeLine.h"

#include <string_view>

namespace {

constexpr std::size_t kNameWidth = 32;

void AppendRight(std::string& line, std::string_view text, std::size_t width)
{
    if (text.size() < width)
        line.append(width - text.size(), ' ');
    line += text;
}

// Names longer than the column are cut so the columns after it stay in place.
void AppendLeft(std::string& line, std::string_view text, std::size_t width)
{
    text = text.substr(0, width);
    line += text;
    line.append(width - text.size(), ' ');
}

std::string FormatColumns(std::string_view id, std::string_view name, std::string_view current,
                          std::string_view threshold, std::string_view worst)
{
    std::string line;
    line.reserve(56);
    AppendRight(line, id, 3);
    line += ' ';
    AppendLeft(line, name, kNameWidth);
    AppendRight(line, current, 3);
    line.append(6, ' ');
    AppendRight(line, threshold, 3);
    AppendRight(line, worst, 8);
    return line;
}

} // namespace

std::string FormatAttributeLine(const SmartAttribute& attribute)
{
    return FormatColumns(std::to_string(attribute.Id), attribute.Name,
                         std::to_string(attribute.CurrentValue),
                         std::to_string(attribute.Threshold), std::to_string(attribute.WorstValue));
}

std::string AttributeHeaderLine()
{
    return FormatColumns("ID", "Attribute Name", "Cur", "Thr", "Worst");
}
