// Twips to pixels at the screen's own dots per inch: rounded to the nearest pixel, halves away
// from zero, so that both programs' windows land on the pixels the design gives at 96 dots per
// inch and grow in step at any other density.

#include "TwipsScale.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double DotsPerInch;
    Twips In;
    int Pixels;
};

TEST(TwipsScaleTest, RoundsToTheNearestPixel)
{
    const Case cases[] = {
        {96, 7065, 471},   {96, 6510, 434}, // the main window: 15 twips per pixel
        {120, 7065, 589},                   // 588.75
        {144, 4620, 462},                   // 10 twips per pixel
        {96, 7, 0},        {96, 8, 1},      // either side of half a pixel
        {96, 7.5f, 1},     {96, -7.5f, -1}, // halves away from zero
        {96, -4215, -281},                  // the credits' top above their window
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwipsScale(c.DotsPerInch).ToPixels(c.In), c.Pixels)
            << c.In << " twips at " << c.DotsPerInch << " dots per inch";
}

TEST(TwipsScaleTest, PlacesEachEdgeOfARect)
{
    const TwipsRect label1{120, 200, 4335, 450};
    EXPECT_EQ(TwipsScale(96).ToPixels(label1), (PixelRect{8, 13, 289, 30}));
    EXPECT_EQ(TwipsScale(120).ToPixels(label1), (PixelRect{10, 17, 361, 38}));
}

} // namespace
