// One periodic check of the window hidden in the notification area, over the simulated driver
// and a real program folder: the state file read, the drive shown (read, table, the state file
// read back and found unchanged, so not written, logical details of the root's volume), the
// values compared.

#include "FolderOnDisk.h"
#include "Form1.h"
#include "InstallationNames.h"
#include "LinuxVolumes.h"
#include "sim/SimulatedDriver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class CountedBoxes final : public platform::MessageBoxes {
public:
    platform::MsgBoxResult MsgBox(std::string_view, platform::MsgBoxStyle,
                                  std::string_view) override
    {
        ++Shown;
        return platform::MsgBoxResult::Ok;
    }
    int Shown = 0;
};

class NoNotificationArea final : public platform::NotificationArea {
public:
    BOOL Shell_NotifyIconA(DWORD, const NOTIFYICONDATA*) override { return TRUE; }
    bool IsAvailable() const override { return true; }
};

class NoWindow final : public WindowCalls {
public:
    HWND hWnd() const override { return 1; }
    HICON Icon() const override { return 1; }
    BOOL SetForegroundWindow(HWND) override { return TRUE; }
    void PopupMenu(const Menu&) override {}
};

void BM_PeriodicCheck(benchmark::State& state)
{
    platform::sim::DriveSet drives;
    drives.positions[0] = platform::sim::PositionFromBlob(
        platform::sim::LoadBlob(QUILLARO_REAL_DRIVES_DIR "/ST9100821AS--3.CME/blob"));
    platform::sim::SimulatedDriver driver(std::move(drives),
                                          platform::sim::SimulatedDriver::Log::Discard);

    std::string scratch =
        (std::filesystem::temp_directory_path() / "quillaro-bench-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    platform::FolderOnDisk folder{std::filesystem::path(scratch)};
    CountedBoxes boxes;
    NoNotificationArea tray;
    NoWindow window;
    platform::LinuxVolumes volumes; // the display's List1 click asks the root's volume
    platform::BootClock clock;
    std::int64_t reads = 0;
    Form1 form({.Boxes = boxes,
                .Disk = {.ReadDrive =
                             [&reads, &driver](DriveSlot slot) {
                                 ++reads;
                                 return ReadDrive(driver, slot);
                             }},
                .Files = folder,
                .Tray = tray,
                .Window = window,
                .Volumes = volumes,
                .Ticks = clock});
    form.Form_Load(); // a first start writes the state file
    // Every tick falls due.
    form.State().IntervalMinutes = 1;
    form.State().CheckTicks = 0;

    for (auto _ : state)
        form.Timer2_Timer();

    // Every check re-read the drive and found its values where they were.
    if (reads != state.iterations() + 1 || boxes.Shown != 0 ||
        !folder.FileExists(installation::StateFile))
        state.SkipWithError("the checks did not run as they should");
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_PeriodicCheck)->Unit(benchmark::kMicrosecond);

} // namespace
