#pragma once
// How the autoplay bot hunts as the seeker: it goes for the nearest free hider it can see,
// along the floor, and swipes the look area to turn its cone towards the hider; with none in sight it walks from patrol point to
// patrol point.

#include "devtools/autoplay/BotHands.h"
#include "devtools/autoplay/BotSense.h"
#include "platform/core/Random.h"

namespace app {

class SeekerPlan {
public:
    SeekerPlan(platform::Game& game, platform::Random& random) : sense_(game), hands_(game), random_(random) {}

    /// Called every think period during the match; the bot only moves once the hunt is on.
    void think(bool hunting);
    void stop() { hands_.release(); }

private:
    BotSense sense_;
    BotHands hands_;
    platform::Random& random_;
    int patrol_ = -1;  // the patrol point walked to while no hider is known
};

}  // namespace app
