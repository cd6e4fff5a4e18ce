#include "AttributeTable.h"

#include "AttributeLine.h"
#include "NvmeRows.h"
#include "Temperature.h"

#include <algorithm>
#include <optional>

namespace {

void AddLine(AttributeTable& table, std::string line, ShownRow row, std::string toolTip)
{
    if (!table.Text.empty())
        table.Text += "\r\n";
    table.Text += line;
    table.Rows.push_back(std::move(row));
    table.ToolTips.push_back(std::move(toolTip));
}

void AddNvmeRows(AttributeTable& table, const NvmeHealth& health)
{
    for (const NvmeRow& row : NvmeHealthRows(health)) {
        const bool temperature = row.Kind == RowKind::Temperature && row.Current;
        AddLine(table, FormatNvmeRowLine(row),
                {std::string(row.Name), 0, row.Threshold.value_or(0), row.Kind, row.Current},
                TemperatureToolTip(temperature
                                       ? std::optional(static_cast<std::int32_t>(*row.Current))
                                       : std::nullopt));
    }
}

} // namespace

std::string TemperatureToolTip(std::optional<std::int32_t> celsius)
{
    return celsius ? std::to_string(*celsius) + " \u00B0C" : std::string();
}

AttributeTable BuildAttributeTable(const DriveReport& report)
{
    AttributeTable table;
    if (report.Kind == DriveKind::NvmeDrive) {
        if (report.Health)
            AddNvmeRows(table, *report.Health);
        return table;
    }
    const std::size_t count =
        std::min<std::size_t>(report.AttributeCount, report.Attributes.size());
    for (std::size_t i = 0; i < count; ++i) {
        const SmartAttribute& attribute = report.Attributes[i];
        if (attribute.Name.find("Unknown value") != std::string::npos)
            continue;
        AddLine(table, FormatAttributeLine(attribute),
                {attribute.Name, attribute.CurrentValue, attribute.Threshold},
                TemperatureToolTip(AttributeTemperature(attribute)));
    }
    return table;
}
