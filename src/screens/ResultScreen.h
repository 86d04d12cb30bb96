#pragma once
// What the win and the lose screen share: the look camera let go of the player's character,
// the match's figures, the gold paid into the saved balance.

#include "core/MatchOutcome.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Game;
}

namespace ResultScreen {

/// Detaches the look camera from its parent, keeping its world pose, so the result screen
/// keeps the last view while the level is reloaded under it.
void detachLookCamera(platform::Game& game);
/// The labels of a result screen that tell what the match was.
struct Figures {
    platform::TextLabel* title = nullptr;
    platform::TextLabel* count = nullptr;  ///< hiders the player freed, or, seeking, in cages at the end
    platform::TextLabel* countCaption = nullptr;
    platform::TextLabel* gold = nullptr;  ///< the gold the rescues or the captures earned
    platform::TextLabel* goldCaption = nullptr;
    platform::TextLabel* pickedUp = nullptr;  ///< gold picked up on the map
};

/// The title of a result by its cause.
const char* title(MatchOutcome outcome);
/// The result's title and the side's own figures: a hider's rescues and their gold, a seeker's
/// hiders in cages at the end and the gold of all its captures, and the gold picked up, as
/// plain decimal numbers.
void showMatchFigures(platform::Game& game, const Figures& figures);
/// Adds the match gold to the saved balance and shows the new balance on the gold counter.
void payMatchGold(platform::Game& game);

}  // namespace ResultScreen
