/*
 * Builds a clip by chained calls, keeping its length above zero and its events sorted by time.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace platform {

namespace {
constexpr float kShortestClip = 1e-3f;  // [s] keeps loop arithmetic finite
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, kShortestClip)), loop_(loop) {}

AnimationClip& AnimationClip::track(const std::string& part, Channel channel, Curve curve) {
    // A skipped track still returns the clip, so the chain carries on.
    if (!part.empty()) tracks_.push_back({part, channel, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string operation, OpArg arg) {
    ClipEvent e{std::clamp(time, 0.0f, 1.0f), std::move(operation), std::move(arg)};
    // upper_bound finds the place after equal times: adding 0.5 to 0.2, 0.5, 0.8 puts it third.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const ClipEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

}  // namespace platform
