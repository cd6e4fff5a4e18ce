/*
 * Lays attribute rows out in fixed columns by appending padded pieces to one string; the attribute
 * line and the header line both go through FormatRowLine.
 */
#include "AttributeLine.h"

#include <algorithm>

namespace {

constexpr std::size_t kNameWidth = 32;
constexpr std::size_t kCurrentWidth = 3;

// Pads on the left but never cuts, so an id or value wider than its column shifts the rest of the
// line right.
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

} // namespace

std::string FormatRowLine(std::string_view id, std::string_view name, std::string_view current,
                          std::string_view threshold, std::string_view worst)
{
    std::string line;
    line.reserve(56);
    AppendRight(line, id, 3);
    line += ' ';
    if (current.size() <= kCurrentWidth) {
        AppendLeft(line, name, kNameWidth);
        AppendRight(line, current, kCurrentWidth);
    } else {
        // Name and value share 35 columns: a 4-character value leaves the name 34 - 4 = 30, then a
        // space and the value, 35 in all. A value over 34 characters leaves the name none and the
        // line grows.
        constexpr std::size_t shared = kNameWidth + kCurrentWidth - 1; // one space kept
        AppendLeft(line, name, shared - std::min(current.size(), shared));
        line += ' ';
        line += current;
    }
    line.append(6, ' ');
    AppendRight(line, threshold, 3);
    AppendRight(line, worst, 8);
    return line;
}

std::string FormatAttributeLine(const SmartAttribute& attribute)
{
    return FormatRowLine(std::to_string(attribute.Id), attribute.Name,
                         std::to_string(attribute.CurrentValue),
                         std::to_string(attribute.Threshold), std::to_string(attribute.WorstValue));
}

std::string AttributeHeaderLine()
{
    return FormatRowLine("ID", "Attribute Name", "Cur", "Thr", "Worst");
}
