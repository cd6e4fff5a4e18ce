#include "AttributeTable.h"

#include "AttributeLine.h"

#include <algorithm>

AttributeTable BuildAttributeTable(const DriveReport& report)
{
    AttributeTable table;
    const std::size_t count =
        std::min<std::size_t>(report.AttributeCount, report.Attributes.size());
    for (std::size_t i = 0; i < count; ++i) {
        const SmartAttribute& attribute = report.Attributes[i];
        if (attribute.Name.find("Unknown value") != std::string::npos)
            continue;
        if (!table.Text.empty())
            table.Text += "\r\n";
        table.Text += FormatAttributeLine(attribute);
        table.Rows.push_back({attribute.Name, attribute.CurrentValue, attribute.Threshold});
    }
    return table;
}
