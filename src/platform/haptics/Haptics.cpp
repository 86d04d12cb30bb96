/*
 * Turns lists of off and on durations into rumble calls on Input. A hook in the input phase feeds
 * the frame's time to advance, which steps through the pattern, and enterSegment starts a rumble
 * at each "on" part. An empty pattern_ means no pattern is running, and the hook then does
 * nothing.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>

#include "platform/core/Game.h"
#include "platform/input/Input.h"

namespace platform {

Haptics::Haptics(Game& game) : game_(game), input_(game.slot<Input>()) {
    hook_ = game_.addHook(Phase::Input, [this] {
        if (!pattern_.empty()) advance(static_cast<double>(game_.time().unscaledDeltaTime) * 1000.0);
    });
}

Haptics::~Haptics() { game_.removeHook(hook_); }

bool Haptics::hasVibrator() const { return !input_.gamepads().empty(); }

void Haptics::vibrate(std::int64_t milliseconds) {
    pattern_.clear();
    if (milliseconds <= 0) return;
    input_.rumble(lowStrength, highStrength, static_cast<int>(std::min<std::int64_t>(milliseconds, 60000)));
}

void Haptics::vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    cancel();
    // A repeat index past the end plays nothing, but the earlier vibration is already cancelled.
    if (pattern.empty() || repeat >= static_cast<int>(pattern.size())) return;
    pattern_ = pattern;
    for (auto& d : pattern_)
        d = std::max<std::int64_t>(0, d);
    repeat_ = repeat;
    // A repeating part of zero length would never end: it plays once instead.
    if (repeat_ >= 0) {
        std::int64_t cycle = 0;
        for (std::size_t i = static_cast<std::size_t>(repeat_); i < pattern_.size(); ++i)
            cycle += pattern_[i];
        if (cycle == 0) repeat_ = -1;
    }
    segment_ = 0;
    intoSegment_ = 0;
    enterSegment();
    // Passes leading segments of zero length at once: {0, 200} starts to rumble in this call, not
    // a frame later.
    advance(0);
}

void Haptics::cancel() {
    pattern_.clear();
    input_.rumble(0, 0, 0);
}

void Haptics::enterSegment() {
    // Odd segments are the "on" ones; the pads time each rumble themselves.
    if (segment_ % 2 == 1 && pattern_[segment_] > 0)
        input_.rumble(lowStrength, highStrength, static_cast<int>(std::min<std::int64_t>(pattern_[segment_], 60000)));
}

void Haptics::advance(double ms) {
    intoSegment_ += ms;
    while (!pattern_.empty()) {
        const double len = static_cast<double>(pattern_[segment_]);
        if (intoSegment_ < len) return;
        // Time left over counts toward the next segment, so slow frames do not stretch the
        // pattern: 120 ms into {100, 50} is 20 ms into the "on" part.
        intoSegment_ -= len;
        ++segment_;
        if (segment_ >= pattern_.size()) {
            if (repeat_ < 0) {
                pattern_.clear();
                return;
            }
            segment_ = static_cast<std::size_t>(repeat_);
        }
        enterSegment();
    }
}

}  // namespace platform
