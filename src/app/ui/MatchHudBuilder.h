#pragma once
// The in-match display: the on-screen controls under everything, the hiding countdown and the
// match timer, the capture dots, the hearts, the speed boost and the outline toggle.

namespace platform {
class SceneObject;
}  // namespace platform
class MatchHud;
class MatchManager;

namespace app::ui {
struct GameScreens;
struct ScreenOptions;
}  // namespace app::ui

namespace app::ui {

/// Builds the in-match display under its screen `root`; hands the match manager its stick, hearts
/// and outline toggle, and `out` the stick and the look area.
MatchHud& buildMatchHud(platform::SceneObject& root, MatchManager& gm, const ScreenOptions& options, GameScreens& out);

}  // namespace app::ui
