// Stands in for quillaro-nvme-helper in the back end's tests: speaks the real protocol over its
// standard input but answers from QEMU's recorded controller instead of a drive. Position 0
// answers both queries and starts and aborts self-tests, yet fails the self-test log as QEMU
// 7.2's controller does (Invalid Field in Command, do not retry); position 1 "no permission";
// position 2 gives its identify data but fails the health log as a controller would (status
// code 0x09, invalid log page), and its self-tests its caller may not start or abort; position
// 3 holds no drive.

#include "HelperProtocol.h"
#include "HelperServer.h"
#include "NvmeAdminCommand.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

using platform::ata::HelperStatus;
using platform::disk::DiskRequest;

class RecordedController final : public platform::ata::HelperDevices {
public:
    HelperStatus Run(const platform::disk::RequestAt& request, std::span<std::uint8_t> data,
                     std::vector<std::uint8_t>& controllerStatus) override
    {
        const int position = request.position;
        const DiskRequest query = request.request;
        if (position == 1)
            return HelperStatus::NoPermission;
        if (position == 3)
            return HelperStatus::NoDevice;
        if (position == 2 && query == DiskRequest::NvmeHealthLog) {
            controllerStatus = platform::nvme::EncodeControllerStatus(0x0109);
            return HelperStatus::CommandFailed;
        }
        if (query == DiskRequest::NvmeSelfTestLog) {
            controllerStatus = platform::nvme::EncodeControllerStatus(0x4002);
            return HelperStatus::CommandFailed;
        }
        if (platform::disk::IsProtocolCommand(query))
            return HelperStatus::Done;
        std::ifstream file(std::string(RECORDED_CONTROLLER) + (query == DiskRequest::NvmeIdentify
                                                                   ? "/id-ctrl.bin"
                                                                   : "/smart-log.bin"),
                           std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
        if (bytes.size() != data.size())
            return HelperStatus::NoDevice;
        std::copy(bytes.begin(), bytes.end(), data.begin());
        return HelperStatus::Done;
    }

    platform::disk::Access AccessAt(int position) override
    {
        return position == 2 ? platform::disk::Access::Read : platform::disk::Access::ChangesDrive;
    }
};

} // namespace

int main()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL); // a test killed half-way takes its stand-in along
    RecordedController devices;
    return platform::ata::ServeRequests(STDIN_FILENO, [&](std::span<const std::uint8_t> message) {
        return platform::ata::AnswerMessage(platform::disk::Channel::NvmeHelper, message, devices);
    });
}
