/*
 * Builds one frame of a hard drive animation as a list of shapes: the case, then the platter, then
 * the head, in that order. Only the platter's glint and the head's arm and light change with the
 * frame. AnimationFrame turns elapsed time into the frame number that AnimationScene takes.
 */
#include "AnimationScene.h"

#include <cmath>
#include <numbers>

namespace {

// Splits 0xRRGGBB into its three bytes, each cast keeping only the low eight bits: 0x22282e gives
// 0x22, 0x28, 0x2e.
constexpr SceneColour Rgb(std::uint32_t rgb, std::uint8_t alpha = 255)
{
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), alpha};
}

constexpr SceneColour kDark = Rgb(0x22282e);
constexpr ScenePen kNoPen{};

SceneFill Solid(SceneColour colour)
{
    return {SceneFillKind::Solid, colour, {}, {}, {}};
}

SceneShape Circle(ScenePoint centre, double radius, SceneFill fill, ScenePen pen = kNoPen)
{
    return {SceneShapeKind::Ellipse, centre, {radius, radius}, 0, 0, 0, fill, pen};
}

SceneShape Line(ScenePoint from, ScenePoint to, ScenePen pen)
{
    return {SceneShapeKind::Line, from, to, 0, 0, 0, {}, pen};
}

void AddCase(std::vector<SceneShape>& scene)
{
    const ScenePoint topLeft{14, 8};
    const ScenePoint bottomRight{159, 164};
    const ScenePen edge{Rgb(0x333a40), 1.5};
    const SceneFill metal{SceneFillKind::Linear, Rgb(0x9aa4ae), Rgb(0x4c555e), topLeft,
                          bottomRight};
    scene.push_back({SceneShapeKind::RoundedRect, topLeft, bottomRight, 10, 0, 0, metal, edge});
    for (const ScenePoint screw :
         {ScenePoint{22, 16}, ScenePoint{151, 16}, ScenePoint{22, 156}, ScenePoint{151, 156}})
        scene.push_back(Circle(screw, 3, Solid(Rgb(0x2c3238)), edge));
}

// The platter with its tracks, and a reflection that turns with it.
void AddPlatter(std::vector<SceneShape>& scene, int frame)
{
    const ScenePoint centre{80, 74};
    constexpr double radius = 58;
    const SceneFill silver{
        SceneFillKind::Radial, Rgb(0xf4f6f8), Rgb(0xa9b2bb), {centre.X - 18, centre.Y - 18}, {}};
    scene.push_back(Circle(centre, radius, silver, {Rgb(0x5a636c), 1}));
    // Tracks run at radius 20, 26, 32, 38, 44 and 50; 56 fails the test against 58 - 2, so every
    // ring stays inside the platter's edge.
    for (double track = 20; track < radius - 2; track += 6)
        scene.push_back(Circle(centre, track, {}, {Rgb(0x8e98a2, 120), 0.8}));

    SceneShape glint = Circle(centre, radius, Solid(Rgb(0xffffff, 150)));
    glint.Kind = SceneShapeKind::Pie;
    // The start angle steps back by 360 / kAnimationFrameCount degrees per frame, so the glint
    // makes one full turn per loop of frames.
    glint.StartDegrees = -frame * 360.0 / kAnimationFrameCount;
    glint.SweepDegrees = 28;
    scene.push_back(glint);
    scene.push_back(Circle(centre, 12, Solid(Rgb(0x3a424a))));
    scene.push_back(Circle(centre, 5, Solid(Rgb(0xc8cfd6))));
}

// The head's arm swings in and out once a loop; the activity light is lit on the way in.
void AddHead(std::vector<SceneShape>& scene, int frame)
{
    const double phase = 2 * std::numbers::pi * frame / kAnimationFrameCount;
    const ScenePoint pivot{142, 138};
    // The arm's angle swings 0.35 radians either side of 3.75 radians with the sine of the phase,
    // and the head sits 70 units from the pivot along that angle.
    const double angle = 3.75 + 0.35 * std::sin(phase);
    const ScenePoint head{pivot.X + 70 * std::cos(angle), pivot.Y + 70 * std::sin(angle)};
    scene.push_back(Line(pivot, head, {kDark, 7, true}));
    scene.push_back(Line(pivot, head, {Rgb(0xd0d6dc), 3, true}));
    scene.push_back(Circle(pivot, 11, Solid(kDark)));
    scene.push_back(Circle(head, 3.5, Solid(Rgb(0xb01c1c))));

    // The light is lit while the cosine of the phase is positive, which is the half of the loop
    // where the sine, and so the arm's angle, is rising.
    const bool reading = std::cos(phase) > 0;
    scene.push_back(Circle({30, 146}, 4.5, Solid(reading ? Rgb(0x22dd33) : Rgb(0x1e4d22))));
}

} // namespace

std::vector<SceneShape> AnimationScene(int frame)
{
    std::vector<SceneShape> scene;
    AddCase(scene);
    AddPlatter(scene, frame);
    AddHead(scene, frame);
    return scene;
}

int AnimationFrame(std::uint64_t elapsedMs)
{
    // Multiplying before dividing keeps fractions of a second in the frame count, and the modulo
    // wraps the result into the loop.
    return static_cast<int>(elapsedMs * kAnimationFramesPerSecond / 1000 % kAnimationFrameCount);
}
