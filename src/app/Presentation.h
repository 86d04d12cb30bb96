#pragma once
// Joins the window to the rest of the platform: window events feed the input (ads and the
// purchase dialog take pointer presses first, and keep every other input while they show),
// the UI and the SDK overlays paint over the scene, and the UI follows the window's size.

namespace platform {
class Game;
}

namespace app {

/// Call once, after the display opened its window.
void connectPresentation(platform::Game& game);

}  // namespace app
