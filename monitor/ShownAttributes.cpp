/*
 * Picks the values of a drive report that are shown and turns each into a ShownRow. ShownRowsOf
 * puts NVMe health rows before ATA attributes, but each source gives nothing for the other kind of
 * drive, so one drive yields rows of one kind only.
 */
#include "ShownAttributes.h"

#include <algorithm>
#include <string>

std::vector<std::reference_wrapper<const SmartAttribute>> ShownAttributes(const DriveReport& report)
{
    // The references point into report, which must outlive the returned list.
    std::vector<std::reference_wrapper<const SmartAttribute>> shown;
    if (report.Kind == DriveKind::NvmeDrive)
        return shown;
    const std::size_t count =
        std::min<std::size_t>(report.AttributeCount, report.Attributes.size());
    for (std::size_t i = 0; i < count; ++i) {
        const SmartAttribute& attribute = report.Attributes[i];
        if (!attribute.NameUnknown)
            shown.emplace_back(attribute);
    }
    return shown;
}

std::vector<NvmeRow> ShownNvmeRows(const DriveReport& report)
{
    if (report.Kind != DriveKind::NvmeDrive || !report.Health)
        return {};
    return NvmeHealthRows(*report.Health);
}

ShownRow ShownRowOf(const SmartAttribute& attribute)
{
    return {attribute.Name, attribute.CurrentValue, attribute.Threshold};
}

ShownRow ShownRowOf(const NvmeRow& row)
{
    // An NVMe row carries its value in Figure, while CurrentValue stays 0 and a missing threshold
    // becomes 0.
    return {std::string(row.Name), 0, row.Threshold.value_or(0), row.Kind, row.Current};
}

std::vector<ShownRow> ShownRowsOf(const DriveReport& report)
{
    std::vector<ShownRow> rows;
    for (const NvmeRow& row : ShownNvmeRows(report))
        rows.push_back(ShownRowOf(row));
    for (const SmartAttribute& attribute : ShownAttributes(report))
        rows.push_back(ShownRowOf(attribute));
    return rows;
}
