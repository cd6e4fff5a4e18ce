/*
 * Builds the attribute table from one report: the text joins a formatted line per shown attribute,
 * and the rows come from the same report.
 */
#include "AttributeTable.h"

#include "AttributeLine.h"
#include "ShownAttributes.h"

AttributeTable BuildAttributeTable(const DriveReport& report)
{
    AttributeTable table;
    for (const SmartAttribute& attribute : ShownAttributes(report)) {
        // CR LF goes only between lines, never after the last.
        if (!table.Text.empty())
            table.Text += "\r\n";
        table.Text += FormatAttributeLine(attribute);
    }
    table.Rows = ShownRowsOf(report);
    return table;
}
