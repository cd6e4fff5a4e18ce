/*
 * Ranks check statuses to find the worst among drives, and maps each status to the journal
 * priority its lines start with.
 */
#include "CheckStatus.h"

#include "DriveCheck.h"

CheckStatus StatusOf(const DriveCheck& check)
{
    return check.Judged.Status;
}

CheckStatus Worse(CheckStatus one, CheckStatus other)
{
    // A known fault outranks a drive whose health is unknown.
    const auto rank = [](CheckStatus status) {
        // Indexed by the enum's value, so Worse(Unknown, Warning) gives Warning and Worse(Ok,
        // Unknown) gives Unknown.
        constexpr int kRanks[] = {0, 2, 3, 1}; // Ok, Warning, Critical, Unknown
        return kRanks[static_cast<int>(status)];
    };
    return rank(other) > rank(one) ? other : one;
}

CheckStatus WorstStatus(std::span<const DriveCheck> checks)
{
    // Starting at Ok makes an empty span give Ok.
    CheckStatus worst = CheckStatus::Ok;
    for (const DriveCheck& check : checks)
        worst = Worse(worst, StatusOf(check));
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
