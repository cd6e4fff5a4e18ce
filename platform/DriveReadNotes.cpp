#include "DriveReadNotes.h"

#include <utility>

namespace platform {
namespace {

std::vector<FailedRead> failedReads;
std::vector<std::string> devicesLeftOut;

} // namespace

std::vector<FailedRead> FailedReads()
{
    return failedReads;
}

void ReportFailedRead(FailedRead failure)
{
    std::erase_if(failedReads, [&](const FailedRead& earlier) {
        return earlier.position == failure.position && earlier.command == failure.command;
    });
    failedReads.push_back(std::move(failure));
}

std::vector<std::string> DevicesLeftOut()
{
    return devicesLeftOut;
}

void ReportDevicesLeftOut(std::vector<std::string> devices)
{
    devicesLeftOut = std::move(devices);
}

} // namespace platform
