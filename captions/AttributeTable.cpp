/*
 * Builds the S.M.A.R.T. table from a drive report: NVMe health rows first, then ATA attributes.
 * Each is appended through AddLine, so the text lines, the row list and the tooltip list stay the
 * same length and in the same order.
 */
#include "AttributeTable.h"

#include "AttributeLine.h"
#include "ShownAttributes.h"
#include "Temperature.h"

#include <optional>

namespace {

std::optional<std::int32_t> RowTemperature(const NvmeRow& row)
{
    // Only a temperature row that has a current value gives a temperature; every other row gets an
    // empty tooltip.
    if (row.Kind != RowKind::Temperature || !row.Current)
        return std::nullopt;
    return static_cast<std::int32_t>(*row.Current);
}

void AddLine(AttributeTable& table, std::string line, ShownRow row, std::string toolTip)
{
    // The separator goes only between lines, so the text neither starts nor ends with CR LF.
    if (!table.Text.empty())
        table.Text += "\r\n";
    table.Text += line;
    table.Rows.push_back(std::move(row));
    table.ToolTips.push_back(std::move(toolTip));
}

} // namespace

std::string TemperatureToolTip(std::optional<std::int32_t> celsius)
{
    return celsius ? std::to_string(*celsius) + " \u00B0C" : std::string();
}

AttributeTable BuildAttributeTable(const DriveReport& report)
{
    AttributeTable table;
    for (const NvmeRow& row : ShownNvmeRows(report))
        AddLine(table, FormatNvmeRowLine(row), ShownRowOf(row),
                TemperatureToolTip(RowTemperature(row)));
    for (const SmartAttribute& attribute : ShownAttributes(report))
        AddLine(table, FormatAttributeLine(attribute), ShownRowOf(attribute),
                TemperatureToolTip(AttributeTemperature(attribute)));
    return table;
}
