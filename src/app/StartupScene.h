#pragma once
// The start-up scene: the game's name and a loading bar while "GameScene" loads.

namespace platform {
class Game;
}

namespace app {

void buildStartupScene(platform::Game& game);

}  // namespace app
