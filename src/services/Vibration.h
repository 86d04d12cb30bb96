#pragma once
// Short vibrations. On the desktop the vibrator is the rumble of the connected gamepads.
// The bridge to it is set up on first use and kept for the rest of the run (per game).
// Callers check the vibration setting themselves; Vibration only vibrates.

#include <cstdint>
#include <vector>

namespace platform {
class Game;
}

class Vibration {
public:
    Vibration() = delete;

    /// Vibrates for `milliseconds` (a capture vibrates 55 ms).
    static void vibrate(platform::Game& game, std::int64_t milliseconds);
    /// Plays a pattern of off/on durations [ms]; `repeat` is the index to loop from, or -1.
    static void Vibrate(platform::Game& game, const std::vector<std::int64_t>& pattern, int repeat);
    static void cancel(platform::Game& game);
    static bool hasVibrator(platform::Game& game);

    /// Calls made through the bridge so far (for tests and the debug overlay).
    static int bridgeCalls(platform::Game& game);

    /// The vibration of a capture, given when vibration is on (settingRung 0).
    static constexpr std::int64_t kCaptureMilliseconds = 55;
    /// Vibrates `milliseconds` when the vibration setting is on.
    static void vibrateIfEnabled(platform::Game& game, std::int64_t milliseconds);
};
