// quillaro-check: the health of every drive for scripts, timers and Prometheus. Reads the four
// positions, judges each drive (DriveVerdict.h) and compares its values with those the previous
// run saved, prints one line per drive and exits with a monitoring plugin's status (see
// CheckStatus.h). With --self-test it starts a drive's own test instead (SelfTestRun.h).
//
//   quillaro-check [--drive-set FILE] [--state FILE] [--textfile DIR] [--drive-db FILE] [--wake]
//   quillaro-check [--drive-set FILE] --self-test TEST [POSITION] [--wait]

#include "CheckLine.h"
#include "CheckState.h"
#include "CheckStatus.h"
#include "CommandLine.h"
#include "DriveCheck.h"
#include "DriveDatabaseFile.h"
#include "MissingHealthLog.h"
#include "PositionArgument.h"
#include "SelfTestRun.h"
#include "TextfileMetrics.h"

#include "DiskBackend.h"
#include "FolderOnDisk.h"
#include "ProgramEnvironment.h"
#include "mSMARTCall.h"
#include "sim/SimulatedDriver.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: quillaro-check [--drive-set FILE] [--state FILE] [--textfile DIR]\n"
    "                      [--drive-db FILE] [--wake]\n"
    "       quillaro-check [--drive-set FILE] --self-test TEST [POSITION] [--wait]\n"
    "\n"
    "Checks the drive at each of the four positions: prints one line per drive with its\n"
    "verdict and the reasons for it, the window's grade, the temperature and the values\n"
    "that dropped since the previous run. An ATA drive in standby is left asleep and not\n"
    "read (its line says \"standby, not read\"; its saved values and series stay).\n"
    "  --drive-set FILE  read a simulated drive set (the format: driveset.md in\n"
    "                    /usr/share/doc/quillaro/ or the source's doc/)\n"
    "  --state FILE      keep the values for the next run in FILE instead of\n"
    "                    $XDG_STATE_HOME/quillaro/check-state\n"
    "  --textfile DIR    also write DIR/quillaro.prom for node_exporter's textfile collector\n"
    "  --drive-db FILE   read smartctl's drive database from FILE instead of\n"
    "                    /var/lib/smartmontools/drivedb/drivedb.h or\n"
    "                    /usr/share/smartmontools/drivedb.h: attribute names, raw value\n"
    "                    formats, model families and firmware warnings\n"
    "  --wake            read drives in standby too, which spins them up\n"
    "Exit status: 0 every drive OK; 1 a warning: an old-age attribute failing now, one that\n"
    "failed in the past, pending or offline uncorrectable sectors, reallocated sectors or\n"
    "errors that grew, an NVMe drive's endurance used up, or a value dropped; 2 critical: the\n"
    "drive's own SMART RETURN STATUS says FAILING, a pre-fail attribute failing now or an\n"
    "NVMe critical warning; 3 nothing could be checked\n"
    "(the reason is on stderr); 4 no ATA or NVMe drive at any position (with --textfile,\n"
    "the file then says quillaro_drives_found 0). A drive's self-test log counts: its newest\n"
    "completed test failed, critical; an older failure that no later test of its kind, nor\n"
    "a later extended test, passed since, a warning.\n"
    "\n"
    "With --self-test, starts the drive's own test instead and returns; the drive tests\n"
    "itself and logs the result, which each check reads.\n"
    "  --self-test TEST [POSITION]\n"
    "                    TEST: short, extended, conveyance, or abort (the test running);\n"
    "                    POSITION: 0-3 or a name such as primary-master; none: every drive\n"
    "  --wait            wait for each test's result, looking at the drive's own pace,\n"
    "                    with a progress line on a terminal\n"
#ifdef _WIN32
    "Starting or aborting a test needs administrator rights (an elevated prompt).\n"
#else
    "Starting or aborting a test needs root, or membership of the group that owns the\n"
    "disk's device node (disk on Debian).\n"
#endif
    "Exit status: 0 started; 3 a drive that does not run the test, is testing already,\n"
    "refused it, or needs a right the caller lacks (stderr says which); 4 no drive. With\n"
    "--wait: 0 every test passed, 2 one failed (its line names the failing LBA), 3 one\n"
    "ended without a result.\n";

constexpr std::string_view kStateName = "check-state";
constexpr std::string_view kTextfileName = "quillaro.prom";

struct Options {
    std::optional<std::string> driveSet;
    std::optional<fs::path> stateFile;
    std::optional<fs::path> textfileFolder;
    std::optional<fs::path> driveDatabase;
    bool wake = false;
    std::optional<SelfTestOrder> selfTest;
    bool wait = false;
    bool help = false;
};

// Why nothing could be checked: one line for stderr.
class CheckError {
public:
    explicit CheckError(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// One line on stderr; under systemd the journal files it as an error.
void PrintProblem(const std::string& message, bool journal)
{
    std::cerr << (journal ? JournalPrefix(CheckStatus::Unknown) : "")
              << "quillaro-check: " << message << '\n';
}

// A note on stderr that is no error; under systemd the journal files it as a notice.
void PrintNote(const std::string& message, bool journal)
{
    std::cerr << (journal ? "<5>" : "") << "quillaro-check: " << message << '\n';
}

// --self-test's test and, when one follows, its position.
SelfTestOrder SelfTestOrderOf(CommandLine& line)
{
    const std::string test = line.Value("a test: short, extended, conveyance or abort");
    const auto command = SelfTestCommandNamed(test);
    if (!command)
        throw CommandLineError("unknown test '" + test +
                               "'; use short, extended, conveyance or abort");
    SelfTestOrder order;
    order.Command = *command;
    if (const auto position = line.OptionalValue())
        order.Position = ParsePosition(*position);
    return order;
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    CommandLine line(argc, argv);
    while (const auto option = line.NextOption()) {
        if (line.AsksForHelp())
            options.help = true;
        else if (option == "--drive-set")
            options.driveSet = line.Value("a drive-set file");
        else if (option == "--state")
            options.stateFile = fs::absolute(line.Value("a file"));
        else if (option == "--textfile")
            options.textfileFolder = fs::absolute(line.Value("a folder"));
        else if (option == "--drive-db")
            options.driveDatabase = line.Value("a file");
        else if (option == "--wake")
            options.wake = true;
        else if (option == "--self-test")
            options.selfTest = SelfTestOrderOf(line);
        else if (option == "--wait")
            options.wait = true;
        else
            throw line.Unknown();
    }
    if (options.wait && !options.selfTest)
        throw CommandLineError("--wait goes with --self-test");
    if (options.selfTest)
        options.selfTest->Wait = options.wait;
    return options;
}

// A file by its folder and name, written whole or not at all.
struct FileInFolder {
    platform::FolderOnDisk folder;
    std::string name;

    fs::path Path() const { return folder.Path() / name; }

    void Write(std::string_view content)
    {
        errno = 0;
        ThrowUnless(folder.WriteWholeFile(name, content));
    }

    // As Write, but a file that already holds the content stays as it is: a timer's run that
    // finds nothing changed does not write the disk.
    void WriteIfChanged(std::string_view content)
    {
        errno = 0;
        ThrowUnless(folder.WriteChangedFile(name, content));
    }

private:
    void ThrowUnless(bool written) const
    {
        if (written)
            return;
        const int error = errno;
        throw CheckError("cannot write " + Path().string() +
                         (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    }
};

// The state file: the one named, else check-state in the user's state folder.
FileInFolder StateFile(const Options& options, const platform::ProgramEnvironment& environment)
{
    if (options.stateFile)
        return {platform::FolderOnDisk(options.stateFile->parent_path()),
                options.stateFile->filename().string()};
#ifdef _WIN32
    fs::path folder;
    if (environment.LocalAppData && fs::path(*environment.LocalAppData).is_absolute())
        folder = fs::path(*environment.LocalAppData) / "quillaro";
    platform::FolderOnDisk stateFolder(folder, true);
#else
    platform::FolderOnDisk stateFolder =
        platform::ChooseProgramFolder({{}, false, environment.StateHome, environment.Home});
#endif
    if (!stateFolder.Path().is_absolute())
        throw CheckError(
            "no folder for the state file: set XDG_STATE_HOME or HOME, or use --state");
    return {std::move(stateFolder), std::string(kStateName)};
}

CheckState LoadState(const FileInFolder& file)
{
    if (!file.folder.FileExists(file.name))
        return {}; // the first run
    const auto lines = file.folder.ReadLines(file.name, kCheckStateLimits);
    if (!lines)
        throw CheckError("cannot read the state file " + file.Path().string());
    auto state = ReadCheckState(*lines);
    if (!state)
        throw CheckError("the state file " + file.Path().string() +
                         " is damaged; remove it to start afresh");
    return std::move(*state);
}

// The textfile folder is written as root, yet its parent may be another account's (Debian gives
// /var/lib/prometheus to prometheus): it is used only while it is no link, belongs to root or the
// caller and no one else may write to it, and every write opens it again with that check.
FileInFolder TextfileIn(const fs::path& folder)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        throw CheckError("the textfile folder " + folder.string() + " does not exist");
    if (!fs::is_directory(status) && !fs::is_symlink(status))
        throw CheckError(folder.string() + " is not a folder");
    platform::FolderOnDisk guarded = platform::FolderOnDisk::Guarded(folder);
    if (const auto refusal = guarded.Refusal())
        throw CheckError("not writing the textfile: " + *refusal);
    return {std::move(guarded), std::string(kTextfileName)};
}

std::unique_ptr<platform::DiskBackend> DrivesToRead(const Options& options,
                                                    const platform::ProgramEnvironment& environment)
{
    if (!options.driveSet)
        return platform::MachineDiskBackend(environment);
    try {
        return std::make_unique<platform::sim::SimulatedDriver>(
            platform::sim::LoadDriveSet(*options.driveSet),
            platform::sim::SimulatedDriver::Log::Discard);
    } catch (const platform::sim::LoadError& error) {
        throw CheckError(error.what());
    }
}

// The exit status: a CheckStatus, or kNoDriveStatus.
int Run(const Options& options, const platform::ProgramEnvironment& environment, bool journal)
{
    FileInFolder stateFile = StateFile(options, environment);
    std::optional<FileInFolder> textfile;
    if (options.textfileFolder)
        textfile = TextfileIn(*options.textfileFolder);
    const CheckState saved = LoadState(stateFile);

    const auto disk = DrivesToRead(options, environment);
    const LoadedDriveDatabase database = LoadDriveDatabase(options.driveDatabase);
    if (!database.Database)
        PrintNote(database.Note, journal);
    const std::vector<DriveCheck> checks =
        CheckDrives(*disk, saved, database.Database ? &*database.Database : nullptr, options.wake);
    if (checks.empty() && !disk->Notes().AccessProblem.empty())
        throw CheckError(NothingCheckedReason(*disk));
    if (checks.empty()) {
        // A machine without an ATA or NVMe drive (most virtual machines): no failure of the
        // check, and the metrics say so, for an alert to tell it from a check that stopped.
        if (textfile)
            textfile->Write(TextfileMetrics(checks));
        std::cerr << (journal ? JournalPrefix(CheckStatus::Ok) : "")
                  << "quillaro-check: " << NothingCheckedReason(*disk) << '\n';
        return kNoDriveStatus;
    }
    for (const DriveCheck& check : checks) {
        if (!check.FirmwareWarning.empty())
            PrintNote(FirmwareWarningLine(check), journal);
    }
    for (const DriveCheck& check : checks) {
        std::cout << (journal ? JournalPrefix(StatusOf(check)) : "") << CheckLine(check) << '\n';
    }
    std::cout.flush();
    // Why a drive's health is unknown: its line has no room to say.
    const platform::DriveReadNotes notes = disk->Notes();
    for (const DriveCheck& check : checks) {
        if (!check.Grade && !check.Asleep)
            PrintProblem(MissingHealthLogLine(notes, check.Position), journal);
    }

    // Written at every run, changed or not: the file's age tells a check that stopped running.
    if (textfile)
        textfile->Write(TextfileMetrics(checks));
    CheckState next;
    for (const DriveCheck& check : checks) {
        const auto previous = saved.find(check.Position);
        if (check.Asleep && previous == saved.end())
            continue; // nothing known of it yet
        SavedDrive drive =
            SavedDriveOf(check, previous != saved.end() ? &previous->second : nullptr);
        if (!check.Asleep)
            drive.Series = DriveSeries(check);
        next.emplace(check.Position, std::move(drive));
    }
    stateFile.WriteIfChanged(CheckStateText(next));
    return static_cast<int>(WorstStatus(checks));
}

bool StdoutIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(STDOUT_FILENO) == 1;
#endif
}

// The self-test run's lines as the check's own: under systemd each with its priority; on a
// terminal the progress redrawn on one line (blanks over a longer earlier text: Windows'
// console takes no escape sequences), which a finished line replaces.
int RunSelfTestOrder(const Options& options, const platform::ProgramEnvironment& environment,
                     bool journal)
{
    const auto disk = DrivesToRead(options, environment);
    std::size_t progressShown = 0; // the width of the progress line on the terminal
    const auto showProgress = [&progressShown](const std::string& progress) {
        const std::size_t blanks =
            progressShown > progress.size() ? progressShown - progress.size() : 0;
        std::cout << '\r' << progress << std::string(blanks, ' ') << std::flush;
        progressShown = std::max(progressShown, progress.size());
    };
    const auto endProgress = [&progressShown] {
        if (progressShown > 0)
            std::cout << '\r' << std::string(progressShown, ' ') << '\r' << std::flush;
        progressShown = 0;
    };
    SelfTestConsole console;
    console.Line = [&](CheckStatus status, const std::string& line) {
        endProgress();
        std::cout << (journal ? JournalPrefix(status) : "") << line << std::endl;
    };
    console.Note = [&](const std::string& note) {
        endProgress();
        PrintNote(note, journal);
    };
    console.Problem = [&](const std::string& problem) {
        endProgress();
        PrintProblem(problem, journal);
    };
    if (!journal && StdoutIsTerminal())
        console.Progress = showProgress;
    console.Sleep = [](std::chrono::seconds interval) { std::this_thread::sleep_for(interval); };
    const int status = RunSelfTest(*disk, *options.selfTest, console);
    endProgress();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const auto lookup = [](const char* name) { return std::getenv(name); };
    const platform::ProgramEnvironment environment = platform::ReadProgramEnvironment(lookup);
    // Under systemd, stdout and stderr go to the journal: each line then starts with its priority.
    const bool journal = lookup("JOURNAL_STREAM") != nullptr;
    const auto fail = [journal](const std::string& message) {
        PrintProblem(message, journal);
        return static_cast<int>(CheckStatus::Unknown);
    };
    try {
        const Options options = ParseOptions(argc, argv);
        if (options.help) {
            std::cout << kUsage;
            return 0;
        }
        if (options.selfTest)
            return RunSelfTestOrder(options, environment, journal);
        return Run(options, environment, journal);
    } catch (const CommandLineError& error) {
        return fail(std::string(error.what()) + " (see --help)");
    } catch (const CheckError& error) {
        return fail(error.Message());
    }
}
