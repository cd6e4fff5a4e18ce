// quillaro-vm-probe COUNT POSITION...: prints the device map the machine's back end reports,
// then makes COUNT reads of the given positions in turn and tells whether anything outlived
// them: open descriptors, or helper processes not waited for. Exits non-zero when something did.

#include "DiskBackend.h"
#include "ProgramEnvironment.h"
#include "mSMARTCall.h"
#include "mSMARTDef.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <vector>

namespace {

// Opens drive 0 through the back end and asks SMART_GET_VERSION; returns the reported IDE device
// map, or -1 when the drive cannot be opened or the query fails. The handle is closed before
// returning, so this call leaves no descriptor to be counted later.
int DeviceMap(platform::DiskBackend& disk)
{
    const HANDLE device = disk.CreateFileA("\\\\.\\PhysicalDrive0", GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (device == INVALID_HANDLE_VALUE)
        return -1;
    GETVERSIONINPARAMS version{};
    DWORD returned = 0;
    const BOOL answered = disk.DeviceIoControl(device, SMART_GET_VERSION, nullptr, 0, &version,
                                               sizeof version, returned);
    disk.CloseHandle(device);
    return answered != 0 ? version.bIDEDeviceMap : -1;
}

// Counts the entries of /proc/self/fd; the listing itself holds one descriptor open while it runs,
// which is the same for the count before and after, so the two stay comparable.
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// waitpid with -1 and WNOHANG fails with ECHILD only when the process has no children at all; a 0
// (a child still running) or a pid (a finished child not yet waited for) both count as a child
// left over.
bool HasChildren()
{
    return !(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
}

} // namespace

int main(int argc, char** argv)
{
    // Needs COUNT and at least one position; a missing, zero, negative or non-numeric COUNT parses
    // to 0 or less and ends in the usage message.
    const long count = argc >= 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (count <= 0) {
        std::fputs("usage: quillaro-vm-probe COUNT POSITION...\n", stderr);
        return 2;
    }
    const std::vector<char*> positions(argv + 2, argv + argc);
    const auto disk = platform::MachineDiskBackend(
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); }));
    if (const int map = DeviceMap(*disk); map >= 0)
        std::printf("device map 0x%02x\n", static_cast<unsigned>(map));
    else
        std::puts("device map unavailable");

    const std::size_t before = OpenDescriptors();
    int found = 0;
    // The positions are read in turn and repeat, e.g. COUNT 5 with positions 0 1 reads 0, 1, 0, 1,
    // 0; found counts the reads whose drive kind is not NotInstalled.
    for (long i = 0; i < count; ++i)
        found +=
            ReadDrive(*disk, std::atoi(positions[static_cast<std::size_t>(i) % positions.size()]))
                .Kind != DriveKind::NotInstalled;
    const std::size_t after = OpenDescriptors();
    const bool children = HasChildren();
    std::printf("reads %ld found %d descriptors before %zu after %zu children left %s\n", count,
                found, before, after, children ? "yes" : "no");
    // Found drives do not decide the exit status; only an unchanged descriptor count and no child
    // left give 0.
    return before == after && !children ? 0 : 1;
}
