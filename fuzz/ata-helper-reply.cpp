// A reply from the ATA helper, as the program reads it after each of the four requests, and
// what the kernel reported about a failed command, as quillaro-dump describes it.

#include "AtaPassThrough.h"
#include "FuzzSupport.h"
#include "HelperProtocol.h"

#include <span>

using namespace platform::ata;
using platform::disk::Channel;
using platform::disk::DiskRequest;

namespace {

constexpr DiskRequest kRequests[] = {DiskRequest::EnableSmart, DiskRequest::Identify,
                                     DiskRequest::ReadSmartData, DiskRequest::ReadThresholds};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span message(data, size);
    for (const DiskRequest request : kRequests) {
        const auto reply = ParseHelperReply(Channel::AtaHelper, request, message);
        if (!reply)
            continue;
        if (reply->status == HelperStatus::Done)
            Require(reply->answer.size() == platform::disk::RowOf(request).outputLength,
                    "a record fits the driver's output for its request");
        if (reply->status != HelperStatus::CommandFailed)
            continue;
        const auto report = ParseKernelReport(reply->report);
        Require(report.has_value(), "every failure the program takes carries the kernel's report");
        Require(EncodeKernelReport(*report) == reply->report,
                "the kernel's report reads as the helper wrote it");
        DecodeCompletion(request, *report);
        DescribeCompletion(*report);
    }
    return 0;
}
