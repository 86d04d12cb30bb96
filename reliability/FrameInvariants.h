#pragma once
// What must hold after every frame of the game, whatever the player did: one screen at a
// time (the result sequence aside), a capture count within the level's hiders, no negative
// gold, the game's clock running whenever no popup, ad or purchase dialog is open, and a saved profile that
// holds what the game last assigned. Also names the scene the player is in, so a run can
// tell which scenes it reached.

#include <set>
#include <string>

#include "platform/core/Game.h"

namespace reliability {

class FrameInvariants {
public:
    /// Where the player is: "startup", "lobby", "tutorial", "match", "result sequence", "win",
    /// "lose", "shop", with " + settings", " + ad" or " + purchase" when a popup, an ad or the
    /// purchase dialog covers it.
    static std::string sceneOf(platform::Game& game);

    /// Checks the frame that just ran; the first broken rule, empty when all hold.
    std::string check(platform::Game& game);

    /// Every scene name sceneOf gave so far, without the popups' suffixes; and the popups.
    const std::set<std::string>& reached() const { return reached_; }

private:
    std::string checkScreens(platform::Game& game) const;
    std::string checkMatch(platform::Game& game) const;
    std::string checkClock(platform::Game& game);
    std::string checkProfile(platform::Game& game) const;

    static constexpr int kAnswerFrames = 30;  // frames an ad request may take to answer

    std::set<std::string> reached_;
    int pausedFrames_ = 0;  // consecutive frames with the clock stopped and nothing open
};

}  // namespace reliability
