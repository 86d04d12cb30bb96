#pragma once
// Vibration, one per game: game.slot<Haptics>(). The operations of a phone's vibrator, played
// as rumble on every connected gamepad (through Input); with no gamepad they do nothing.
// Whether vibration is wanted at all is the game's setting, checked by the caller.
//
// Patterns follow the phone's convention: durations in milliseconds alternating off and on,
// starting with a wait (pattern[0] off, pattern[1] on, ...); `repeat` is the index to start
// again from when the pattern ends, or -1 to play it once. Timed on the game's unscaled time.

#include <cstdint>
#include <vector>

namespace platform {

class Game;
class Input;

class Haptics {
public:
    explicit Haptics(Game& game);
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// Rumble strengths of the low- and high-frequency motors [0, 1].
    float lowStrength = 0.5f;
    float highStrength = 0.8f;

    /// Vibrates for `milliseconds`, replacing any pattern.
    void vibrate(std::int64_t milliseconds);
    void vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    /// Stops any vibration now.
    void cancel();
    /// True while a gamepad is connected to vibrate.
    bool hasVibrator() const;
    /// A pattern is running.
    bool playingPattern() const { return !pattern_.empty(); }

private:
    void advance(double ms);
    void enterSegment();

    Game& game_;
    Input& input_;
    std::uint64_t hook_ = 0;
    std::vector<std::int64_t> pattern_;
    int repeat_ = -1;
    std::size_t segment_ = 0;
    double intoSegment_ = 0;  // [ms]
};

}  // namespace platform
