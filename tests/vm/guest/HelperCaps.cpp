// quillaro-vm-helper-caps: starts the disk helper as the program does and prints what the
// kernel says of its privileges while it waits for the next request: after a request for the
// empty position 2, which it answers without raising anything, and after each of two reads of
// position 0, around which it raises and lowers its capabilities. Exits non-zero when the
// helper cannot be started or found.

#include "ChildStatus.h"
#include "HelperSession.h"

#include <cstdio>

namespace {

using namespace platform::ata;
using platform::disk::DiskRequest;

const char* StatusName(const std::optional<HelperReply>& reply)
{
    if (!reply)
        return "no answer";
    switch (reply->status) {
    case HelperStatus::Done:
        return "done";
    case HelperStatus::Refused:
        return "refused";
    case HelperStatus::NoDevice:
        return "no device";
    case HelperStatus::NoPermission:
        return "no permission";
    case HelperStatus::CommandFailed:
        return "command failed";
    case HelperStatus::NeedsRights:
        return "needs rights";
    }
    return "?";
}

} // namespace

int main()
{
    std::string problem;
    const auto session = HelperSession::Start(
        HelperForProgram(), platform::disk::Channel::AtaHelper, problem, kAnswerBound);
    if (!session) {
        std::puts(problem.c_str());
        return 1;
    }
    const struct {
        const char* name;
        platform::disk::RequestAt request;
    } steps[] = {
        {"IDENTIFY DEVICE at the empty position 2", {2, DiskRequest::Identify}},
        {"IDENTIFY DEVICE at position 0", {0, DiskRequest::Identify}},
        {"SMART READ DATA at position 0", {0, DiskRequest::ReadSmartData}},
    };
    for (const auto& step : steps) {
        const auto reply = session->Exchange(step.request);
        const auto helpers = testsupport::ChildrenNamed("quillaro-ata-helper");
        if (helpers.size() != 1) {
            std::puts("no single helper");
            return 1;
        }
        std::printf("after %s (%s): %s\n", step.name, StatusName(reply),
                    testsupport::PrivilegeFields(helpers[0]).c_str());
    }
    return 0;
}
