// Writes the report page as the window writes it, through its program folder on disk, for a
// recorded real drive whose identify strings a hostile drive has replaced; beside it the rows
// the page must show, one "NAME<TAB>VALUE" a line, for the browser test.
//   sample-report BLOB FOLDER

#include "FakeWorld.h"
#include "FolderOnDisk.h"
#include "Form1.h"
#include "sim/SimulatedDriver.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: sample-report BLOB FOLDER\n";
        return 2;
    }
    platform::sim::DriveSet drives;
    drives.positions[0] = platform::sim::PositionFromBlob(platform::sim::LoadBlob(argv[1]));
    platform::sim::SimulatedDriver driver(std::move(drives));

    FakeWorld world;
    platform::FolderOnDisk folder{std::filesystem::absolute(argv[2])};
    Form1Services services = world.Services(folder);
    services.Disk.ReadDrive = [&driver](DriveSlot slot) {
        DriveReport report = ReadDrive(driver, slot);
        report.Model = "<script>document.title='injected'</script>" + report.Model;
        report.Firmware = "\"><img src=x onerror=\"document.title='injected'\">";
        report.SerialNumber = "A&B <b>bold</b>";
        return report;
    };
    Form1 form(services);
    form.State().SaveHtmlReport = 1;
    form.ShowDrive(0);

    std::ofstream rows(std::filesystem::path(argv[2]) / "rows.txt");
    for (const ShownRow& row : form.State().ShownRows)
        rows << row.Name << '\t' << row.CurrentValue << '\n';
    return rows && !form.State().ShownRows.empty() ? 0 : 1;
}
