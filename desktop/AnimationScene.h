#pragma once
// The About tab's animation as a picture description: a disk whose platter turns while its head
// sweeps the tracks. Each frame is a list of shapes on a stage of kAnimationWidth by
// kAnimationHeight units, painted in order over white; each window toolkit paints the list with
// its own anti-aliased painter.

#include <cstdint>
#include <vector>

// A two-second loop: 24 frames at 12 frames per second, on a stage of 173 x 172 units.
inline constexpr int kAnimationFrameCount = 24;
inline constexpr int kAnimationFramesPerSecond = 12;
inline constexpr int kAnimationWidth = 173;
inline constexpr int kAnimationHeight = 172;

// The frame shown `elapsedMs` after the animation started, looping every two seconds.
int AnimationFrame(std::uint64_t elapsedMs);

struct ScenePoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

struct SceneColour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Alpha = 255;
    friend bool operator==(const SceneColour&, const SceneColour&) = default;
};

enum class SceneFillKind { None, Solid, Linear, Radial };

struct SceneFill {
    SceneFillKind Kind = SceneFillKind::None;
    SceneColour From; // Solid: the colour
    SceneColour To;
    // Linear: From at Start, To at End. Radial (ellipses only): From at Start, To on the outline.
    ScenePoint Start;
    ScenePoint End;
    friend bool operator==(const SceneFill&, const SceneFill&) = default;
};

struct ScenePen {
    SceneColour Colour;
    double Width = 0; // 0: no outline
    bool RoundCap = false;
    friend bool operator==(const ScenePen&, const ScenePen&) = default;
};

enum class SceneShapeKind { RoundedRect, Ellipse, Pie, Line };

struct SceneShape {
    SceneShapeKind Kind = SceneShapeKind::Ellipse;
    ScenePoint A; // RoundedRect: top left; Ellipse, Pie: centre; Line: one end
    ScenePoint B; // RoundedRect: bottom right; Ellipse, Pie: the radii; Line: the other end
    double CornerRadius = 0;
    // Pie: degrees counter-clockwise from three o'clock, as on a mathematician's page.
    double StartDegrees = 0;
    double SweepDegrees = 0;
    SceneFill Fill;
    ScenePen Pen;
    friend bool operator==(const SceneShape&, const SceneShape&) = default;
};

// The shapes of frame `frame` (0 to kAnimationFrameCount - 1), back to front.
std::vector<SceneShape> AnimationScene(int frame);
