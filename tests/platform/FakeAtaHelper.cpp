// Stands in for quillaro-ata-helper in the back end's tests: speaks the real protocol over
// its standard input but answers from no drive. Its sector tells what it was asked: byte 0
// the position, byte 1 the request, byte 2 how many requests it has served. Position 1
// answers "no permission", position 2 "command failed" with the kernel's answer to a command
// the drive aborted. SMART ENABLE OPERATIONS at position 3 it never answers, as a helper stuck
// in a failing drive's command. Its caller may change every drive but the one at position 3,
// whose self-tests it refuses to start or abort.

#include "AtaSense.h"
#include "HelperProtocol.h"
#include "HelperServer.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

using namespace platform::ata;
using platform::disk::Channel;
using platform::disk::DiskRequest;

class EchoDevices final : public HelperDevices {
public:
    HelperStatus Run(const platform::disk::RequestAt& request, std::span<std::uint8_t> sector,
                     std::vector<std::uint8_t>& kernelReport) override
    {
        const int position = request.position;
        ++served_;
        if (!sector.empty()) { // SMART ENABLE OPERATIONS and the self-test starts read none
            sector[0] = static_cast<std::uint8_t>(position);
            sector[1] = platform::disk::WireNumber(Channel::AtaHelper, request.request);
            sector[2] = served_;
        }
        if (position == 3 && request.request == DiskRequest::EnableSmart)
            while (true)
                pause();
        if (position == 1)
            return HelperStatus::NoPermission;
        if (position != 2)
            return HelperStatus::Done;
        kernelReport =
            EncodeKernelReport({0x02, 0, kDriverSense, {0x72, 0x0B, 0x00, 0x00, 0, 0, 0, 0}, 0});
        return HelperStatus::CommandFailed;
    }

    platform::disk::Access AccessAt(int position) override
    {
        return position == 3 ? platform::disk::Access::Read : platform::disk::Access::ChangesDrive;
    }

private:
    std::uint8_t served_ = 0;
};

} // namespace

int main()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL); // a test killed half-way takes its stand-in along
    EchoDevices devices;
    return ServeRequests(STDIN_FILENO, [&](std::span<const std::uint8_t> message) {
        return AnswerMessage(Channel::AtaHelper, message, devices);
    });
}
