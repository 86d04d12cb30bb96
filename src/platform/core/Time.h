#pragma once
// Game time. Logic reads only these values: frame times come from the frame loop
// (a fixed step when headless), never from the wall clock.

#include <cstdint>

namespace platform {

struct Time {
    float deltaTime = 0;           ///< this frame's duration, scaled by timeScale [s]
    float unscaledDeltaTime = 0;   ///< this frame's duration before scaling [s]
    float timeScale = 1;           ///< 0 pauses all game time [Limit: >= 0]
    double time = 0;               ///< scaled time since the game started [s]
    double unscaledTime = 0;       ///< unscaled time since the game started [s]
    std::uint64_t frameCount = 0;  ///< frames started so far; the first frame is 1

    /// Starts a frame of `unscaledDt` seconds.
    void advance(float unscaledDt) {
        unscaledDeltaTime = unscaledDt;
        deltaTime = unscaledDt * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDt;
        ++frameCount;
    }
};

}  // namespace platform
