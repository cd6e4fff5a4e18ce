// A reply from the ATA helper, as the program reads it after each of the four requests, and
// what the kernel reported about a failed command, as quillaro-dump describes it.

#include "FuzzSupport.h"
#include "HelperProtocol.h"

#include <span>

using namespace platform::ata;

namespace {

constexpr AtaRequest kRequests[] = {AtaRequest::EnableSmart, AtaRequest::Identify,
                                    AtaRequest::ReadSmartData, AtaRequest::ReadThresholds};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span message(data, size);
    for (const AtaRequest request : kRequests) {
        const auto reply = ParseReply(message, request);
        if (!reply)
            continue;
        if (reply->status == HelperStatus::Done)
            Require(reply->record.size() == OutputRecordLength(request),
                    "a record fits the driver's output for its request");
        if (reply->status != HelperStatus::CommandFailed)
            continue;
        const ScsiCompletion& report = reply->kernelReport;
        Require(EncodeCommandFailure(report) ==
                    std::vector<std::uint8_t>(message.begin(), message.end()),
                "the kernel's report reads as the helper wrote it");
        DecodeCompletion(request, report);
        DescribeCompletion(report);
    }
    return 0;
}
