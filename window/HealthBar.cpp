#include "HealthBar.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace {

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

// Lights bar `lit` in its grade's colour; any other number lights none.
void LightBar(Form1State& form, std::size_t lit)
{
    for (std::size_t bar = 0; bar < form.Shape1.size(); ++bar) {
        form.Shape1[bar].FillColor = bar == lit ? kLooks[bar].Fill : SystemColours::ButtonFace;
        form.Shape1[bar].BorderWidth = bar == lit ? 2 : 1;
    }
}

} // namespace

void ShowDriveHealth(Form1State& form)
{
    const std::size_t shown = std::min<std::size_t>(form.RowsShown, form.ShownRows.size());
    const auto grade =
        static_cast<std::size_t>(RateDriveHealth(std::span(form.ShownRows).first(shown)));
    LightBar(form, grade);
    form.Label39.Caption = std::string(kLooks[grade].Caption);
}

void ClearDriveHealth(Form1State& form)
{
    LightBar(form, kLooks.size());
    form.Label39.Caption.clear();
}
