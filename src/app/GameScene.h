#pragma once
// "GameScene", the game scene: the managers, the camera rig and the light, the level
// parent, and the screens under one canvas.

#include <array>

namespace platform {
class Game;
class SceneObject;
}  // namespace platform
class MatchManager;
class ScreenSwitcher;
class LevelLoader;

namespace app {

/// What the scene builder made, for the app and tests to reach without a search.
struct GameSceneParts {
    MatchManager* matchManager = nullptr;
    ScreenSwitcher* screenSwitcher = nullptr;
    LevelLoader* levelLoader = nullptr;
    platform::SceneObject* canvas = nullptr;
    std::array<platform::SceneObject*, 4> screens{};  ///< by ScreenId
};

/// Builds the scene into `game`. The managers that live across scene loads (profile, skin
/// catalogue, sounds, ads) are made only the first time.
GameSceneParts buildGameScene(platform::Game& game);

/// Registers every scene of the game with the scene manager (the game opens on "Startup") and
/// routes input through the SDK overlays while they cover the game (OverlayPresses).
void registerScenes(platform::Game& game);

}  // namespace app
