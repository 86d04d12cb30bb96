#pragma once
// The full-screen ad the local ad network shows: an interstitial with a countdown before its
// close button works, or a rewarded video whose reward comes at the end of its countdown and
// which the player may close early (and so go without the reward). Times are unscaled game
// time, so a video runs while the game is paused for it. Headless-testable: the close button's
// rectangle and the presses are plain functions; paint() only draws.

#include <string>

#include "platform/core/Math.h"
#include "platform/sdk/ScreenRect.h"

struct ImDrawList;

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded };
/// "banner", "interstitial", "rewarded".
const char* adFormatName(AdFormat format);

class AdOverlay {
public:
    AdOverlay(AdFormat format, std::string adUnitId, double openedAt, float seconds);

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    /// Seconds left of the countdown at `now`, never below 0.
    float remaining(double now) const;
    bool countdownOver(double now) const { return remaining(now) <= 0; }
    /// A rewarded video may always be closed (early, without the reward); an interstitial
    /// once its countdown is over.
    bool canClose(double now) const;
    /// True exactly once: on the first call at or after the end of a rewarded video's
    /// countdown. The network then delivers the reward.
    bool takeReward(double now);
    bool rewardGiven() const { return rewardGiven_; }

    /// The close button, in the top-right corner of a screen of `screen` pixels.
    static ScreenRect closeButtonRect(Vec2 screen);
    void paint(ImDrawList& drawList, Vec2 screen, double now) const;

private:
    AdFormat format_;
    std::string adUnitId_;
    double openedAt_;  // [s, unscaled game time]
    float seconds_;    // [s]
    bool rewardGiven_ = false;
};

}  // namespace platform
