#pragma once
// The win screen: the popping title, the match figures, the multiplier dial with its swinging
// needle and the spin button, replay and next level.

namespace platform {
class SceneObject;
}  // namespace platform
class WinScreen;

namespace app::ui {
struct GameScreens;
struct ScreenOptions;
}  // namespace app::ui

namespace app::ui {

/// Builds the win screen under its screen `root`; hands `out` the multiplier needle.
WinScreen& buildWinScreen(platform::SceneObject& root, const ScreenOptions& options, GameScreens& out);

}  // namespace app::ui
