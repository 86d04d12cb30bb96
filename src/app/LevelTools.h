#pragma once
// Tools for level designers, run from the command line.

namespace platform {
class Game;
}

namespace app {

/// Checks every shipped level template; prints one line per level. 0 when all pass.
int checkLevels(platform::Game& game);

}  // namespace app
