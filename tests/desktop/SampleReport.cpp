// Writes the report page the window would write for a recorded real drive, with its identify
// strings replaced by hostile ones, and beside it the rows the page must show, one
// "NAME<TAB>VALUE" a line, for the browser test.
//   sample-report BLOB PAGE

#include "AttributeTable.h"
#include "HtmlReport.h"
#include "mSMARTCall.h"
#include "sim/SimulatedDriver.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: sample-report BLOB PAGE\n";
        return 2;
    }
    platform::sim::DriveSet drives;
    drives.positions[0] = platform::sim::PositionFromBlob(platform::sim::LoadBlob(argv[1]));
    platform::InstallDiskBackend(std::make_unique<platform::sim::SimulatedDriver>(
        std::move(drives), platform::sim::SimulatedDriver::Log::Discard));
    const DriveReport report = ReadDrive(0);

    HtmlReportContent content;
    content.DriveLine = "Primary Master : IDE Drive";
    content.Model = "<script>document.title='injected'</script>" + report.Model;
    content.Firmware = "\"><img src=x onerror=\"document.title='injected'\">";
    content.SerialNumber = "A&B <b>bold</b>";
    content.Cylinders = std::to_string(report.Cylinders);
    content.Heads = std::to_string(report.Heads);
    content.SectorsPerTrack = std::to_string(report.SectorsPerTrack);
    const std::vector<ShownRow> shown = BuildAttributeTable(report).Rows;
    content.Rows = shown;
    std::ofstream rows(std::string(argv[2]) + ".rows");
    for (const ShownRow& row : shown)
        rows << row.Name << '\t' << row.CurrentValue << '\n';
    std::ofstream(argv[2], std::ios::binary) << HtmlReportText(content);
    return rows && !shown.empty() ? 0 : 1;
}
