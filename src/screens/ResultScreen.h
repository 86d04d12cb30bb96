#pragma once
// What the win and the lose screen share: the look camera let go of the player's character,
// the match's figures, the gold paid into the saved balance.

#include "platform/ui/TextLabel.h"

namespace platform {
class Game;
}

namespace ResultScreen {

/// Detaches the look camera from its parent, keeping its world pose, so the result screen
/// keeps the last view while the level is reloaded under it.
void detachLookCamera(platform::Game& game);
/// Rescues, the gold they earned and the gold picked up, as plain decimal numbers.
void showMatchFigures(platform::Game& game, platform::TextLabel* rescued, platform::TextLabel* goldRescued,
                      platform::TextLabel* goldCollected);
/// Adds the match gold to the saved balance and shows the new balance on the gold counter.
void payMatchGold(platform::Game& game);

}  // namespace ResultScreen
