// quillaro-dump: what Quillaro reads at each IDE position, as text, with each drive's
// self-tests and self-test log.
//
//   quillaro-dump                              the machine's drives
//   quillaro-dump --drive-set FILE             a simulated drive set instead
//   quillaro-dump --blob FILE                  one saved drive, as if at Primary Master
//   quillaro-dump --save-blob POSITION FILE    save a drive's sectors for a bug report

#include "CommandLine.h"
#include "DriveDatabaseFile.h"
#include "DriveDecoding.h"
#include "DriveSectors.h"
#include "DriveText.h"
#include "DumpText.h"
#include "IdentifyFeatures.h"
#include "PositionArgument.h"
#include "SaveBlob.h"
#include "SelfTestDump.h"
#include "SelfTests.h"
#include "mSMARTCall.h"

#include "DiskBackend.h"
#include "FolderOnDisk.h"
#include "PositionNames.h"
#include "ProgramEnvironment.h"
#include "sim/SimulatedDriver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: quillaro-dump [--drive-set FILE | --blob FILE] [--save-blob POSITION FILE]\n"
    "                     [--drive-db FILE]\n"
    "\n"
    "Prints the drive at each of the four IDE positions as Quillaro reads it, each ATA\n"
    "attribute by smartctl's name and raw value from its drive database, and the drive's\n"
    "self-tests with its self-test log (as smartctl -l selftest or nvme self-test-log).\n"
    "  --drive-set FILE          read a simulated drive set (the format: driveset.md in\n"
    "                            /usr/share/doc/quillaro/ or the source's doc/)\n"
    "  --blob FILE               read one saved drive blob, placed at Primary Master\n"
    "  --save-blob POSITION FILE save the drive's sectors at POSITION (0-3, or a name such\n"
    "                            as primary-master) to FILE, which must not exist yet\n"
    "  --drive-db FILE           smartctl's drive database (default:\n"
    "                            /var/lib/smartmontools/drivedb/drivedb.h, else\n"
    "                            /usr/share/smartmontools/drivedb.h)\n"
    "Without --drive-set or --blob the machine's own drives are read (or the drive set\n"
    "named by QUILLARO_DRIVE_SET, when that is set). A read that a drive fails is named on\n"
    "stderr with the kernel's answer, and the exit status is then 1.\n";

struct Options {
    std::optional<std::string> driveSet;
    std::optional<std::string> blob;
    std::optional<DriveSlot> savePosition;
    std::string saveFile;
    std::optional<std::filesystem::path> driveDatabase;
    bool help = false;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    CommandLine line(argc, argv);
    while (const auto option = line.NextOption()) {
        if (line.AsksForHelp()) {
            options.help = true;
        } else if (option == "--drive-set") {
            options.driveSet = line.Value("a drive-set file");
        } else if (option == "--blob") {
            options.blob = line.Value("a blob file");
        } else if (option == "--drive-db") {
            options.driveDatabase = line.Value("a file");
        } else if (option == "--save-blob") {
            options.savePosition = ParsePosition(line.Value("a position and a file"));
            options.saveFile = line.Value("a file to save to");
        } else {
            throw line.Unknown();
        }
    }
    if (options.driveSet && options.blob)
        throw CommandLineError("--drive-set and --blob cannot be used together");
    return options;
}

// The disks to read: the chosen drive set or blob, else what the machine offers (a drive set
// named in the environment, or its own disks).
std::unique_ptr<platform::DiskBackend> DrivesToRead(const Options& options,
                                                    const platform::ProgramEnvironment& environment)
{
    platform::sim::DriveSet drives;
    if (options.driveSet)
        drives = platform::sim::LoadDriveSet(*options.driveSet);
    else if (options.blob)
        drives.positions[0] =
            platform::sim::PositionFromBlob(platform::sim::LoadBlob(*options.blob));
    else
        return platform::MachineDiskBackend(environment);
    return std::make_unique<platform::sim::SimulatedDriver>(
        std::move(drives), platform::sim::SimulatedDriver::Log::Discard);
}

// Names each read a drive failed, with the kernel's answer; true when there was none.
bool PrintFailedReads(const platform::DriveReadNotes& notes)
{
    for (const platform::FailedRead& failure : notes.FailedReads)
        std::cerr << "quillaro-dump: " << platform::PositionName(failure.position) << ": "
                  << failure.command << " failed: " << failure.reason << '\n';
    return notes.FailedReads.empty();
}

int SaveRequestedBlob(platform::DiskBackend& disk, const Options& options)
{
    const DriveSlot slot = *options.savePosition;
    const std::string_view name = platform::PositionName(slot);
    const std::string problem = SavePositionBlob(disk, slot, options.saveFile);
    if (!problem.empty()) {
        std::cerr << "quillaro-dump: " << name << ": " << problem << '\n';
        return kExitFailure;
    }
    std::cout << "Saved the drive at " << name << " to " << options.saveFile << '\n';
    PrintFailedReads(disk.Notes()); // the sections the blob lacks
    return 0;
}

// What smartctl's drive database says of the drive the sectors come from; without the database
// its default names.
DriveDescription SmartctlDescription(const DriveSectors& sectors, const DriveReport& report,
                                     const DriveDatabase* database)
{
    const std::uint16_t rotationRate = sectors.Identify ? RotationRate(*sectors.Identify) : 0;
    if (database == nullptr)
        return BuiltinDescription(rotationRate);
    return database->Describe(TrimmedDriveText(report.Model), TrimmedDriveText(report.Firmware),
                              rotationRate);
}

int PrintDrives(platform::DiskBackend& disk, const Options& options)
{
    const LoadedDriveDatabase database = LoadDriveDatabase(options.driveDatabase);
    if (!database.Database)
        std::cerr << "quillaro-dump: " << database.Note << '\n';
    // A single blob describes one drive; a drive set or the machine has four positions.
    const DriveSlot last = options.blob ? 0 : kPositionCount - 1;
    std::string text;
    for (DriveSlot slot = 0; slot <= last; ++slot) {
        if (slot > 0)
            text += '\n';
        const DriveSectors sectors =
            ReadDriveSectors(disk, slot, {.AskSmartStatus = true, .AskPowerMode = true});
        const DriveReport report = DecodeDriveReport(sectors);
        const DriveDescription smartctl =
            SmartctlDescription(sectors, report, database.Database ? &*database.Database : nullptr);
        text += DumpText(platform::PositionName(slot), report, disk.Notes().At(slot),
                         report.Kind == DriveKind::IdeDrive ? &smartctl : nullptr);
        text += RegisterAnswersText(sectors);
        // Read after the drive, whose notes are taken: this read opens the drive afresh.
        if (report.Kind == DriveKind::IdeDrive || report.Kind == DriveKind::NvmeDrive)
            if (const auto tests = ReadSelfTests(disk, slot))
                text += SelfTestDumpText(*tests);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    const platform::DriveReadNotes notes = disk.Notes();
    // Why real drives read as not installed, when something stood in the way.
    if (!notes.AccessProblem.empty())
        std::cerr << "quillaro-dump: " << notes.AccessProblem << '\n';
    for (const std::string& device : notes.DevicesLeftOut)
        std::cerr << "quillaro-dump: " << device << " is not one of the four positions\n";
    return PrintFailedReads(notes) ? 0 : kExitFailure;
}

// Quillaro beside this tool keeps its settings and report where this tool would: when that is
// a state folder it refuses (another user's, a link, one others may write to), the window
// cannot say so, so this tool does.
void PrintStateFolderRefusal(const platform::ProgramEnvironment& environment)
{
    if (const auto refusal = platform::ProgramFolderOfThisProcess(environment).Refusal())
        std::cerr << "quillaro-dump: " << *refusal
                  << "; Quillaro keeps its settings in memory and writes no report there\n";
}

} // namespace

int main(int argc, char** argv)
{
    const platform::ProgramEnvironment environment =
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); });
    try {
        const Options options = ParseOptions(argc, argv);
        if (options.help) {
            std::cout << kUsage;
            return 0;
        }
        const auto disk = DrivesToRead(options, environment);
        if (options.savePosition)
            return SaveRequestedBlob(*disk, options);
        const int status = PrintDrives(*disk, options);
        PrintStateFolderRefusal(environment);
        return status;
    } catch (const CommandLineError& error) {
        std::cerr << "quillaro-dump: " << error.what() << "\n\n" << kUsage;
        return kExitUsage;
    } catch (const platform::sim::LoadError& error) {
        std::cerr << "quillaro-dump: " << error.what() << '\n';
        return kExitFailure;
    }
}
