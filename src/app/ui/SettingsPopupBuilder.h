#pragma once
// The settings button and its popup: vibration, sound and music toggles, the look sensitivity
// slider and the button that removes ads.

namespace platform {
class SceneObject;
}  // namespace platform
class SettingsPopup;

namespace app::ui {
struct GameScreens;
}  // namespace app::ui

namespace app::ui {

/// Builds the settings under `root`; the popup starts hidden. Hands `out` the settings button.
SettingsPopup& buildSettingsPopup(platform::SceneObject& root, GameScreens& out);

}  // namespace app::ui
