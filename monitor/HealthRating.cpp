#include "HealthRating.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::int16_t kScaleTop = 252;

struct GradeLook {
    std::string_view Caption;
    OleColor Fill;
};

// Indexed by HealthGrade, which is also the index of the grade's bar in Shape1.
constexpr std::array<GradeLook, 4> kLooks{{
    {"GOOD", Rgb(0, 192, 0)},
    {"FAIR", Rgb(255, 255, 0)},
    {"POOR", Rgb(255, 128, 0)},
    {"CRITICAL", Rgb(255, 0, 0)},
}};

std::size_t IndexOf(HealthGrade grade)
{
    return static_cast<std::size_t>(grade);
}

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
    if (current >= 253)  // 253 to 255 say nothing about wear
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

HealthGrade GradeRows(std::span<const ShownRow> rows)
{
    HealthGrade worst = HealthGrade::GOOD;
    for (const ShownRow& row : rows)
        worst = std::max(worst, GradeRow(row.CurrentValue, row.Threshold));
    return worst;
}

std::string_view GradeCaption(HealthGrade grade)
{
    return kLooks[IndexOf(grade)].Caption;
}

void RateDriveHealth(Form1State& form)
{
    const std::size_t shown = std::min<std::size_t>(form.RowsShown, form.ShownRows.size());
    const HealthGrade grade = GradeRows(std::span(form.ShownRows).first(shown));
    for (std::size_t bar = 0; bar < form.Shape1.size(); ++bar) {
        const bool lit = bar == IndexOf(grade);
        form.Shape1[bar].FillColor = lit ? kLooks[bar].Fill : SystemColours::ButtonFace;
        form.Shape1[bar].BorderWidth = lit ? 2 : 1;
    }
    form.Label39.Caption = std::string(GradeCaption(grade));
}
