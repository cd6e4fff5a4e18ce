#include "CreditsScroller.h"

#include <algorithm>
#include <cmath>

namespace {

// Ticks that move the picture from `top` until it stands exactly at `bottom`, or -1 when
// it never will.
std::int64_t TicksToReach(std::int64_t top, std::int64_t bottom)
{
    if (top < bottom || (top - bottom) % kCreditsStep != 0)
        return -1;
    return (top - bottom) / kCreditsStep;
}

} // namespace

std::int64_t CreditsTop(const CreditsScroller& scroller, std::int64_t startTop, std::uint64_t ticks)
{
    const std::int64_t bottom = -scroller.Height;
    const auto moved = [](std::int64_t top, std::uint64_t steps) {
        return top - static_cast<std::int64_t>(steps) * kCreditsStep;
    };

    const std::int64_t firstPass = TicksToReach(startTop, bottom);
    if (firstPass < 0 || ticks <= static_cast<std::uint64_t>(firstPass))
        return moved(startTop, ticks);
    // The tick after the first pass puts the picture back below the window.
    ticks -= static_cast<std::uint64_t>(firstPass) + 1;

    const std::int64_t laterPass = TicksToReach(scroller.RestartTop, bottom);
    if (laterPass < 0)
        return moved(scroller.RestartTop, ticks);
    return moved(scroller.RestartTop, ticks % (static_cast<std::uint64_t>(laterPass) + 1));
}

int CreditsPixelPeriodMs(double twipsPerPixel)
{
    const auto period = std::lround(kCreditsTickMs * twipsPerPixel / kCreditsStep);
    return std::max(kCreditsTickMs, static_cast<int>(period));
}
