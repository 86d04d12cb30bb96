#pragma once
// Short vibrations. On the desktop the vibrator is the rumble of the connected gamepads.
// The bridge to it is set up on first use and kept for the rest of the run (per game).
// vibrateIfEnabled honours the saved vibration setting; vibrate does not ask.

#include <cstdint>

namespace platform {
class Game;
}

class Vibration {
public:
    Vibration() = delete;

    /// Vibrates for `milliseconds` (a capture vibrates 55 ms).
    static void vibrate(platform::Game& game, std::int64_t milliseconds);

    /// Calls made through the bridge so far (for tests).
    static int bridgeCalls(platform::Game& game);

    /// The vibration of a capture, given when vibration is on (the saved vibrationOff 0).
    static constexpr std::int64_t kCaptureMilliseconds = 55;
    /// Vibrates `milliseconds` when the vibration setting is on.
    static void vibrateIfEnabled(platform::Game& game, std::int64_t milliseconds);
};
