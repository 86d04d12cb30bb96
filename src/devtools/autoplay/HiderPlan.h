#pragma once
// How the autoplay bot hides: it picks a patrol point far from the seekers and out of their
// sight behind walls and crates, walks there along the floor, stands, shifts now and then so
// the seekers are not sent to a player standing idle, runs elsewhere when a seeker comes near,
// and frees a caged hider when no seeker is about.

#include <optional>

#include "devtools/autoplay/BotHands.h"
#include "devtools/autoplay/BotSense.h"
#include "platform/core/Random.h"

namespace app {

class HiderPlan {
public:
    HiderPlan(platform::Game& game, platform::Random& random) : sense_(game), hands_(game), random_(random) {}

    /// Called every think period during the match, at game time `now`.
    void think(double now, bool hunting);
    void stop() { hands_.release(); }

private:
    bool goalStillGood(platform::Vec3 at, const std::vector<platform::Vec3>& seekers) const;
    std::optional<platform::Vec3> chooseSpot(platform::Vec3 at, const std::vector<platform::Vec3>& seekers) const;
    std::optional<platform::Vec3> cageToFree(platform::Vec3 at, const std::vector<platform::Vec3>& seekers) const;
    float hiddenness(platform::Vec3 spot, const std::vector<platform::Vec3>& seekers) const;

    BotSense sense_;
    BotHands hands_;
    platform::Random& random_;
    std::optional<platform::Vec3> goal_;
    double stoodSince_ = -1;  // game time the bot began standing at its spot [s]
    double nextShift_ = 0;    // game time of the next small step while standing [s]
};

}  // namespace app
