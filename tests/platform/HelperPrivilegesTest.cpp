// The real helpers, started as root: the ATA helper keeps CAP_SYS_RAWIO and CAP_DAC_READ_SEARCH
// in its permitted set only, the NVMe helper CAP_SYS_ADMIN and CAP_DAC_READ_SEARCH, none of
// them in effect while it waits, nothing inheritable or ambient, and no way to gain more.
// Raising a capability around the system call that needs it is checked where a drive exists,
// in the VM test.

#include "ChildStatus.h"
#include "HelperSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using platform::ata::HelperSession;
using platform::disk::Channel;
using platform::disk::DiskRequest;

constexpr const char* kAtRest = "CapInh=0000000000000000 CapPrm=0000000000020004 "
                                "CapEff=0000000000000000 CapAmb=0000000000000000 NoNewPrivs=1";

TEST(HelperPrivilegesTest, NoCapabilityIsInEffectWhileTheHelperWaits)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, whose capabilities the helper must give up";
    std::string problem;
    const auto session = HelperSession::Start(REAL_ATA_HELPER, Channel::AtaHelper, problem,
                                              platform::ata::kAnswerBound);
    ASSERT_TRUE(session) << problem;
    // The first answer shows the helper has set itself up.
    ASSERT_TRUE(session->Exchange({0, DiskRequest::Identify}));
    const auto helpers = testsupport::ChildrenNamed("quillaro-ata-helper");
    ASSERT_EQ(helpers.size(), 1U);
    EXPECT_EQ(testsupport::PrivilegeFields(helpers[0]), kAtRest);

    ASSERT_TRUE(session->Exchange({3, DiskRequest::ReadSmartData}));
    EXPECT_EQ(testsupport::PrivilegeFields(helpers[0]), kAtRest);
}

TEST(HelperPrivilegesTest, TheNvmeHelperHoldsOnlyItsTwoCapabilitiesAndNoneInEffect)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, whose capabilities the helper must give up";
    std::string problem;
    const auto session = HelperSession::Start(REAL_NVME_HELPER, Channel::NvmeHelper, problem,
                                              platform::ata::kAnswerBound);
    ASSERT_TRUE(session) << problem;
    ASSERT_TRUE(session->Exchange({0, DiskRequest::NvmeHealthLog}));
    const auto helpers = testsupport::ChildrenNamed("quillaro-nvme-helper");
    ASSERT_EQ(helpers.size(), 1U);
    EXPECT_EQ(testsupport::PrivilegeFields(helpers[0]),
              "CapInh=0000000000000000 CapPrm=0000000000200004 CapEff=0000000000000000 "
              "CapAmb=0000000000000000 NoNewPrivs=1");
}

} // namespace
