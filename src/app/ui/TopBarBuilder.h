#pragma once
// The top bar, always shown: the level and the gold counter.

namespace platform {
class SceneObject;
}  // namespace platform

namespace app::ui {
struct GameScreens;
}  // namespace app::ui

namespace app::ui {

/// Builds the top bar under `root`; hands `out` the level and the gold label.
void buildTopBar(platform::SceneObject& root, GameScreens& out);

}  // namespace app::ui
