#pragma once
// The lose screen: the title, the match figures, the monster, and skip, invisible retry and replay.

namespace platform {
class SceneObject;
}  // namespace platform
class LoseScreen;

namespace app::ui {

/// Builds the lose screen under its screen `root`.
LoseScreen& buildLoseScreen(platform::SceneObject& root);

}  // namespace app::ui
