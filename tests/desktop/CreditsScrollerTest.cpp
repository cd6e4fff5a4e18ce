// The credits' position as a function of the ticks since they were placed, checked against a
// timer that really ticks.

#include "CreditsScroller.h"

#include <gtest/gtest.h>

namespace {

// Height 4215 and RestartTop 2100, as TickedTop reads them; both lie on the 5-twip grid.
constexpr CreditsScroller kDesigned{4215, 2100};

// The 10 ms timer's handler, tick by tick.
std::int64_t TickedTop(const CreditsScroller& scroller, std::int64_t top, std::uint64_t ticks)
{
    // The top drops 5 twips a tick. It jumps to RestartTop only from exactly -Height, so a top
    // that never lands there never restarts.
    for (std::uint64_t i = 0; i < ticks; ++i)
        top = top == -scroller.Height ? scroller.RestartTop : top - kCreditsStep;
    return top;
}

// 4215 / 5 = 843 ticks take the top from 0 to -4215, and tick 844 restarts it at 2100.
TEST(CreditsScrollerTest, FirstPassFromTheTopTakes843Steps)
{
    EXPECT_EQ(CreditsTop(kDesigned, 0, 0), 0);
    EXPECT_EQ(CreditsTop(kDesigned, 0, 1), -5);
    EXPECT_EQ(CreditsTop(kDesigned, 0, 843), -4215);
    EXPECT_EQ(CreditsTop(kDesigned, 0, 844), 2100);
}

// From 2100 down to -4215 is 6315 / 5 = 1263 ticks, and one more restarts, so each later cycle
// takes 1264 ticks. One tick past a thousand cycles gives 2095.
TEST(CreditsScrollerTest, LaterPassesFromBelowTheWindowTake1263Steps)
{
    EXPECT_EQ(CreditsTop(kDesigned, 0, 844 + 1263), -4215);
    EXPECT_EQ(CreditsTop(kDesigned, 0, 844 + 1264), 2100);
    EXPECT_EQ(CreditsTop(kDesigned, 0, 844 + 1264 * 1000 + 1), 2095);
}

TEST(CreditsScrollerTest, AfterTheAboutTabIsChosenThePassesStartFromBelow)
{
    EXPECT_EQ(CreditsTop(kDesigned, 2100, 0), 2100);
    EXPECT_EQ(CreditsTop(kDesigned, 2100, 420), 0);
    EXPECT_EQ(CreditsTop(kDesigned, 2100, 1263), -4215);
    EXPECT_EQ(CreditsTop(kDesigned, 2100, 1264), 2100);
}

TEST(CreditsScrollerTest, MatchesTheTickingTimerAtEveryTick)
{
    // Starting at -4215 makes the first tick a restart. 3000 ticks cover over two cycles from each
    // start.
    for (const std::int64_t start : {std::int64_t{0}, std::int64_t{2100}, std::int64_t{-4215}}) {
        std::int64_t ticked = start;
        for (std::uint64_t ticks = 0; ticks < 3000; ++ticks) {
            ASSERT_EQ(CreditsTop(kDesigned, start, ticks), ticked)
                << "from " << start << " after " << ticks << " ticks";
            ticked = TickedTop(kDesigned, ticked, 1);
        }
    }
}

// With Height 4217 the top steps past -4217, so 5000 ticks reach -25000. With RestartTop 2102,
// 2102 + 4215 is no multiple of 5, so only the first pass restarts.
TEST(CreditsScrollerTest, OffTheFiveTwipGridTheCreditsScrollAwayForGood)
{
    const CreditsScroller taller{4217, 2100};
    EXPECT_EQ(CreditsTop(taller, 0, 5000), -25000);
    EXPECT_EQ(CreditsTop(taller, 0, 5000), TickedTop(taller, 0, 5000));

    const CreditsScroller restartOffGrid{4215, 2102};
    EXPECT_EQ(CreditsTop(restartOffGrid, 0, 844 + 2000), 2102 - 2000 * 5);
    EXPECT_EQ(CreditsTop(restartOffGrid, 0, 844 + 2000), TickedTop(restartOffGrid, 0, 844 + 2000));
}

// 5 twips every 10 ms: 500 twips a second, one pixel in 15 at 96 dots per inch.
TEST(CreditsScrollerTest, APutInPlaceEveryPixelIsOftenEnough)
{
    // Each case is twipsPerPixel * 2 ms, but never under 10 ms: 3 twips a pixel would give 6.
    const struct {
        double twipsPerPixel;
        int milliseconds;
    } screens[] = {{15, 30}, {12, 24}, {10, 20}, {7.5, 15}, {5, 10}, {3, 10}};
    for (const auto& screen : screens)
        EXPECT_EQ(CreditsPixelPeriodMs(screen.twipsPerPixel), screen.milliseconds)
            << screen.twipsPerPixel << " twips a pixel";
}

} // namespace
