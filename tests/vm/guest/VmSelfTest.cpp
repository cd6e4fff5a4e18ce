// quillaro-vm-self-test POSITION REQUEST...: sends the drive at POSITION each request in turn
// through the machine's disk back end, as the drive layer sends it, and prints one line per
// request: "NAME: done" and, for a log, its bytes in hex; or "NAME: error N" with what the back
// end noted of the position: its access problem ("NAME: note: ...") and how the drive failed
// the command ("NAME: failed: ..."). REQUEST is one of short,
// extended, conveyance, abort, log (ATA) and nvme-short, nvme-extended, nvme-abort, nvme-log.
// Exits non-zero on a usage error or when the drive cannot be opened.

#include "DiskBackend.h"
#include "DriverCallTranslation.h"
#include "ProgramEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::disk::DiskRequest;

std::optional<DiskRequest> RequestNamed(const std::string& name)
{
    const struct {
        const char* name;
        DiskRequest request;
    } names[] = {
        {"short", DiskRequest::StartShortSelfTest},
        {"extended", DiskRequest::StartExtendedSelfTest},
        {"conveyance", DiskRequest::StartConveyanceSelfTest},
        {"abort", DiskRequest::AbortSelfTest},
        {"log", DiskRequest::ReadSelfTestLog},
        {"nvme-short", DiskRequest::NvmeStartShortSelfTest},
        {"nvme-extended", DiskRequest::NvmeStartExtendedSelfTest},
        {"nvme-abort", DiskRequest::NvmeAbortSelfTest},
        {"nvme-log", DiskRequest::NvmeSelfTestLog},
    };
    for (const auto& entry : names)
        if (name == entry.name)
            return entry.request;
    return std::nullopt;
}

// What the back end noted of the request at the position: the access problem, and the
// failure of the request's own command.
void PrintNotes(const platform::DiskBackend& disk, int position, DiskRequest request,
                const char* name)
{
    const platform::DriveReadNotes notes = disk.Notes();
    if (const std::string problem = notes.At(position).AccessProblem; !problem.empty())
        std::printf("%s: note: %s\n", name, problem.c_str());
    for (const platform::FailedRead& failed : notes.FailedReads)
        if (failed.position == position && failed.command == platform::disk::RowOf(request).command)
            std::printf("%s: failed: %s\n", name, failed.reason.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: quillaro-vm-self-test POSITION REQUEST...\n", stderr);
        return 2;
    }
    const int position = std::atoi(argv[1]);
    const auto disk = platform::MachineDiskBackend(
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); }));
    const std::string path = "\\\\.\\PhysicalDrive" + std::to_string(position);
    for (int at = 2; at < argc; ++at) {
        const auto request = RequestNamed(argv[at]);
        if (!request) {
            std::fprintf(stderr, "quillaro-vm-self-test: no request %s\n", argv[at]);
            return 2;
        }
        // A handle for each request, as the drive layer opens one for each read or start.
        const HANDLE device = disk->CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
        if (device == INVALID_HANDLE_VALUE) {
            std::printf("%s: no drive at position %d\n", argv[at], position);
            return 1;
        }
        const platform::disk::DriverCall call = platform::disk::CallFor(*request, 0);
        std::vector<BYTE> input = call.input;
        std::vector<BYTE> output(call.outputLength);
        DWORD returned = 0;
        const BOOL done = disk->DeviceIoControl(device, call.controlCode, input.data(),
                                                static_cast<DWORD>(input.size()), output.data(),
                                                static_cast<DWORD>(output.size()), returned);
        const DWORD error = disk->GetLastError();
        disk->CloseHandle(device);
        if (!done) {
            std::printf("%s: error %u\n", argv[at], static_cast<unsigned>(error));
            PrintNotes(*disk, position, *request, argv[at]);
            continue;
        }
        std::printf("%s: done", argv[at]);
        const DWORD dataLength = platform::disk::RowOf(*request).dataLength;
        for (DWORD byte = returned - dataLength; dataLength != 0 && byte < returned; ++byte)
            std::printf(" %02x", output[byte]);
        std::putchar('\n');
    }
    return 0;
}
