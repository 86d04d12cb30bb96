#pragma once
// Tools for level designers, run from the command line.

namespace platform {
class Game;
}

namespace app {

/// Checks every shipped level template; prints one line per level. 0 when all pass.
int checkLevels(platform::Game& game);

/// Registers the scene "LevelPreview" showing template `number` from above, and returns its
/// name; an unknown template logs one line and shows an empty ground.
const char* registerLevelPreview(platform::Game& game, int number);

}  // namespace app
