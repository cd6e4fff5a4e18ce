/*
 * Gives the self-test summary only when there are tests and they carry a log.
 */
#include "SelfTestToolTip.h"

#include "SelfTestText.h"

std::string SelfTestToolTip(const std::optional<DriveSelfTests>& tests)
{
    if (!tests || !tests->log)
        return {};
    return SelfTestSummary(*tests);
}
