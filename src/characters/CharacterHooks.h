#pragma once
// What a character asks of the layers after its own: of the level it stands in, its patrol
// points and the cameras that hand over to the player; of the player's view, the caught
// sequence. The level set-up and the look camera fill these in when they are created.
// One per game: game.slot<CharacterHooks>().

#include <functional>

namespace platform {
class SceneObject;
}
class Character;

struct CharacterHooks {
    /// The parent of the patrol points of the level placed last, or null.
    std::function<platform::SceneObject*()> patrolPointRoot;
    /// The player's character joined the match: the level's cameras hand over to it.
    std::function<void(Character& player)> playerJoined;
    /// The player's hider was caught by `seeker`: the look camera shows the seeker.
    std::function<void(Character& seeker)> playerCaught;
};
