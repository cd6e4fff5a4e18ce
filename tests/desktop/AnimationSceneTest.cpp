// The animation's scene: every frame stays on its stage, as each toolkit paints the stage
// scaled into the control and cuts off whatever lies outside, and every frame moves; and which
// frame shows when.

#include "AnimationScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The box a shape covers on the stage, stroke included.
struct Extent {
    double Left, Top, Right, Bottom;
};

// Half the pen width widens every side. For a rounded rectangle, A and B are opposite corners. For
// an ellipse or pie, A is the centre and B the two radii, so centre (50, 50), radii (10, 10) and
// pen 2 cover 39 to 61. A line covers the box of its two ends.
Extent ExtentOf(const SceneShape& shape)
{
    const double pen = shape.Pen.Width / 2;
    switch (shape.Kind) {
    case SceneShapeKind::RoundedRect:
        return {shape.A.X - pen, shape.A.Y - pen, shape.B.X + pen, shape.B.Y + pen};
    case SceneShapeKind::Ellipse:
    case SceneShapeKind::Pie:
        return {shape.A.X - shape.B.X - pen, shape.A.Y - shape.B.Y - pen,
                shape.A.X + shape.B.X + pen, shape.A.Y + shape.B.Y + pen};
    case SceneShapeKind::Line:
        return {std::min(shape.A.X, shape.B.X) - pen, std::min(shape.A.Y, shape.B.Y) - pen,
                std::max(shape.A.X, shape.B.X) + pen, std::max(shape.A.Y, shape.B.Y) + pen};
    }
    // A kind outside the switch gives an all-zero box, which passes every bound below.
    return {};
}

TEST(AnimationSceneTest, EveryShapeOfEveryFrameLiesOnTheStage)
{
    for (int frame = 0; frame < kAnimationFrameCount; ++frame) {
        for (const SceneShape& shape : AnimationScene(frame)) {
            const Extent extent = ExtentOf(shape);
            EXPECT_GE(extent.Left, 0) << "frame " << frame;
            EXPECT_GE(extent.Top, 0) << "frame " << frame;
            EXPECT_LE(extent.Right, kAnimationWidth) << "frame " << frame;
            EXPECT_LE(extent.Bottom, kAnimationHeight) << "frame " << frame;
        }
    }
}

TEST(AnimationSceneTest, EachFrameDiffersFromTheOneBefore)
{
    for (int frame = 0; frame < kAnimationFrameCount; ++frame) {
        // Frame 0 is compared with the last frame, so the seam where the loop starts over must
        // move too.
        const int before = (frame + kAnimationFrameCount - 1) % kAnimationFrameCount;
        EXPECT_NE(AnimationScene(frame), AnimationScene(before)) << "frame " << frame;
    }
}

// The cases fit milliseconds * 12 / 1000, modulo 24. At 84 ms that is 1.008, so frame 1. 3,600,500
// ms is 500 ms into a two-second loop, so frame 6.
TEST(AnimationTest, TwentyFourFramesAtTwelvePerSecondLoopEveryTwoSeconds)
{
    EXPECT_EQ(AnimationFrame(0), 0);
    EXPECT_EQ(AnimationFrame(83), 0);
    EXPECT_EQ(AnimationFrame(84), 1);
    EXPECT_EQ(AnimationFrame(1000), 12);
    EXPECT_EQ(AnimationFrame(1999), 23);
    EXPECT_EQ(AnimationFrame(2000), 0);
    EXPECT_EQ(AnimationFrame(3'600'000 + 500), 6);
}

} // namespace
