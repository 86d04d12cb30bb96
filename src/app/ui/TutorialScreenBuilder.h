#pragma once
// The tutorial popup: one page for the hider and one for the seeker, each a picture and four
// lines, and the OK button.

namespace platform {
class SceneObject;
}  // namespace platform
class TutorialScreen;

namespace app::ui {

/// Builds the tutorial under its popup `root`.
TutorialScreen& buildTutorialScreen(platform::SceneObject& root);

}  // namespace app::ui
