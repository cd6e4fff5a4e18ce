#include "ShownAttributes.h"

#include <algorithm>
#include <string>

std::vector<std::reference_wrapper<const SmartAttribute>> ShownAttributes(const DriveReport& report)
{
    std::vector<std::reference_wrapper<const SmartAttribute>> shown;
    const std::size_t count =
        std::min<std::size_t>(report.AttributeCount, report.Attributes.size());
    for (std::size_t i = 0; i < count; ++i) {
        const SmartAttribute& attribute = report.Attributes[i];
        if (attribute.Name.find("Unknown value") == std::string::npos)
            shown.emplace_back(attribute);
    }
    return shown;
}

std::vector<ShownRow> ShownRowsOf(const DriveReport& report)
{
    std::vector<ShownRow> rows;
    for (const SmartAttribute& attribute : ShownAttributes(report))
        rows.push_back({attribute.Name, attribute.CurrentValue, attribute.Threshold});
    return rows;
}
