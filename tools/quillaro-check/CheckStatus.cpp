#include "CheckStatus.h"

#include <algorithm>

CheckStatus StatusOf(HealthGrade grade, bool valueDropped, bool criticalWarning)
{
    if (grade == HealthGrade::CRITICAL || criticalWarning)
        return CheckStatus::Critical;
    if (grade != HealthGrade::GOOD || valueDropped)
        return CheckStatus::Warning;
    return CheckStatus::Ok;
}

CheckStatus StatusOf(const DriveCheck& check)
{
    return StatusOf(check.Grade, !check.Dropped.empty(),
                    check.Health && check.Health->CriticalWarning != 0);
}

CheckStatus WorstStatus(std::span<const DriveCheck> checks)
{
    CheckStatus worst = CheckStatus::Ok;
    for (const DriveCheck& check : checks)
        worst = std::max(worst, StatusOf(check));
    return worst;
}

std::string_view JournalPrefix(CheckStatus status)
{
    switch (status) {
    case CheckStatus::Ok:
        return "<6>";
    case CheckStatus::Warning:
        return "<4>";
    case CheckStatus::Critical:
        return "<2>";
    case CheckStatus::Unknown:
        break;
    }
    return "<3>";
}
