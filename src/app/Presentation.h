#pragma once
// Joins the window to the rest of the platform: window events feed the input (while ads and
// the purchase dialog show, the input hands them the presses and keeps everything else from
// the game: see OverlayPresses), the UI and the SDK overlays paint over the scene, and the
// UI follows the window's size.
//
// The window's state reaches the game: losing focus in a match opens the settings popup
// (which pauses it, and only the player closes it), and hiding or minimising the window goes
// to the social SDK as the game hidden, shown again as the game shown (time stands still
// while it is hidden).

namespace platform {
class Game;
}

namespace app {

/// Call once, after the display opened its window (headless games may call it too: their
/// display then hears only the events handed to Display::deliver).
void connectPresentation(platform::Game& game);

}  // namespace app
