#include "HealthRating.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int16_t kScaleTop = 252;

// The part of the span from the top of the scale to the threshold that the current value has
// used up. A zero span gives +infinity while the value is below the top, and no number (which
// fails every comparison) when it sits on the top as well.
double ConsumedFraction(std::int16_t current, std::int16_t threshold)
{
    const auto used = static_cast<std::int16_t>(kScaleTop - current);
    const auto span = static_cast<std::int16_t>(kScaleTop - threshold);
    if (span == 0)
        return used == 0 ? std::numeric_limits<double>::quiet_NaN()
                         : std::numeric_limits<double>::infinity();
    return static_cast<double>(used) / static_cast<double>(span);
}

} // namespace

HealthGrade GradeRow(std::int16_t current, std::int16_t threshold)
{
    if (current >= 253) // 253 to 255 say nothing about wear
        return HealthGrade::GOOD;
    const double fraction = ConsumedFraction(current, threshold);
    if (fraction >= 0.7)
        return HealthGrade::CRITICAL;
    if (fraction >= 0.5)
        return HealthGrade::POOR;
    if (fraction >= 0.25)
        return HealthGrade::FAIR;
    return HealthGrade::GOOD;
}

HealthGrade GradeShownRow(const ShownRow& row)
{
    const std::uint64_t figure = row.Figure.value_or(0);
    switch (row.Kind) {
    case RowKind::Normalised:
        return GradeRow(row.CurrentValue, row.Threshold);
    case RowKind::WarningBits:
        return figure != 0 ? HealthGrade::CRITICAL : HealthGrade::GOOD;
    case RowKind::Spare:
        // A drive that keeps no spare figures reports spare and threshold as 0.
        if (figure == 0 && row.Threshold == 0)
            return HealthGrade::GOOD;
        return figure <= static_cast<std::uint64_t>(row.Threshold) ? HealthGrade::CRITICAL
                                                                   : HealthGrade::GOOD;
    case RowKind::LifeLeft:
        if (figure <= kPoorLifeLeft)
            return HealthGrade::POOR;
        return figure <= kFairLifeLeft ? HealthGrade::FAIR : HealthGrade::GOOD;
    case RowKind::ErrorCount:
    case RowKind::Temperature:
    case RowKind::UsageCount:
        break;
    }
    return HealthGrade::GOOD;
}

HealthGrade RateDriveHealth(std::span<const ShownRow> rows)
{
    HealthGrade worst = HealthGrade::GOOD;
    for (const ShownRow& row : rows)
        worst = std::max(worst, GradeShownRow(row));
    return worst;
}
