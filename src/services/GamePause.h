#pragma once
// Game time stands still (time scale 0) while anything holds it: the settings popup open, the
// window hidden, or a full-screen ad or the purchase dialog over the game. Several of them can
// hold it at once (a video closed under the popup, the window shown again while the popup is
// open), so whoever lets go calls resume, which restarts time only when nothing holds it any
// more. Pausing needs no such care: setting the time scale to 0 is always right.
//
// The settings popup is a screen, and the screens come after the services: it tells the pause
// whether it holds it through `popupHolds`, which it fills in when it is created.

#include <functional>

namespace platform {
class Game;
}

class GamePause {
public:
    /// True while the settings popup is open; empty until a popup was created. One per game:
    /// game.slot<GamePause>().
    std::function<bool()> popupHolds;

    /// True while the popup is open, the window is hidden or an ad or the purchase dialog shows.
    static bool isHeld(platform::Game& game);
    /// Time scale 1 when nothing holds the pause, else 0.
    static void resume(platform::Game& game);
};
