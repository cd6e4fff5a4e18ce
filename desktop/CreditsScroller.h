#pragma once
// The About tab's credits as a function of time: the picture that Timer3, every 10 ms, would
// move up 5 twips per tick, restarting below its window once it has left at the top. The
// window places it from the clock only while it can be seen, and it is where the ticking timer
// would have put it.

#include <cstdint>

inline constexpr int kCreditsTickMs = 10;
inline constexpr int kCreditsStep = 5; // twips per tick

struct CreditsScroller {
    std::int64_t Height = 0;     // of the credits picture
    std::int64_t RestartTop = 0; // the top it restarts from: below its window
};

// The picture's top `ticks` ticks after it stood at `startTop`. Each tick moves it up one
// step, except the tick that finds it exactly one height above 0, which puts it back at
// RestartTop. A top off the step grid never meets that test, and the credits scroll away.
std::int64_t CreditsTop(const CreditsScroller& scroller, std::int64_t startTop,
                        std::uint64_t ticks);

// How often the credits need to be put in place to move on by a pixel each time, on a screen of
// `twipsPerPixel` (15 at 96 dots per inch: every 30 ms); more often would only put them on the
// same pixel again. Never more often than the ticks they move by.
int CreditsPixelPeriodMs(double twipsPerPixel);
