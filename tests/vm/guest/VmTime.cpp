// quillaro-vm-time RUNS read POSITION | RUNS run COMMAND [ARGUMENT...]: times RUNS reads of a
// position through the machine's back end (open, the five requests of an ATA drive or the
// version query, identify data and health log of an NVMe drive, close: one helper run each),
// or RUNS runs of a command as a whole process, and prints the median, fastest and slowest in
// milliseconds.

#include "DiskBackend.h"
#include "ProgramEnvironment.h"
#include "mSMARTCall.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool RunCommand(char** argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return error == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

int main(int argc, char** argv)
{
    const long runs = argc >= 4 ? std::strtol(argv[1], nullptr, 10) : 0;
    const bool read = runs > 0 && std::strcmp(argv[2], "read") == 0;
    const bool run = runs > 0 && std::strcmp(argv[2], "run") == 0;
    if (!read && !run) {
        std::fputs("usage: quillaro-vm-time RUNS read POSITION | RUNS run COMMAND...\n", stderr);
        return 2;
    }
    const DriveSlot position = std::atoi(argv[3]);
    const auto disk = platform::MachineDiskBackend(
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); }));
    const auto once = [&] {
        if (!read)
            return RunCommand(argv + 3);
        const DriveReport report = ReadDrive(*disk, position);
        return report.AttributeCount > 0 || report.Health.has_value();
    };

    std::vector<double> times;
    for (long i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (!once()) {
            std::fputs("quillaro-vm-time: a run failed\n", stderr);
            return 1;
        }
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median =
        times.size() % 2 != 0 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    std::printf("median %.1f ms, fastest %.1f ms, slowest %.1f ms, %ld runs\n", median,
                times.front(), times.back(), runs);
    return 0;
}
