// A reply from the ATA helper, as the program reads it after each request the helper takes, and
// what the kernel reported about a failed command, as quillaro-dump describes it.

#include "AtaPassThrough.h"
#include "FuzzSupport.h"
#include "HelperProtocol.h"

#include <array>
#include <span>

using namespace platform::ata;
using platform::disk::Channel;
using platform::disk::DiskRequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span message(data, size);
    for (const platform::disk::RequestRow& row : platform::disk::RequestTable()) {
        if (platform::disk::WireNumber(Channel::AtaHelper, row.request) == 0)
            continue;
        const DiskRequest request = row.request;
        const auto reply = ParseHelperReply(Channel::AtaHelper, request, message);
        if (!reply)
            continue;
        if (reply->status == HelperStatus::Done)
            Require(reply->answer.size() == row.outputLength,
                    "a record fits the driver's output for its request");
        if (reply->status != HelperStatus::CommandFailed)
            continue;
        const auto report = ParseKernelReport(reply->report);
        Require(report.has_value(), "every failure the program takes carries the kernel's report");
        Require(EncodeKernelReport(*report) == reply->report,
                "the kernel's report reads as the helper wrote it");
        DecodeCompletion(request, *report);
        std::array<std::uint8_t, sizeof(IDEREGS)> registers{};
        WriteReturnedRegisters(*report, registers);
        DescribeCompletion(*report);
    }
    return 0;
}
