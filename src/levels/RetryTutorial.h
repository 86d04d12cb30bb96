#pragma once
// How an invisible retry reaches the hider tutorial the player has not seen yet: the level
// set-up, on the reload that starts the retry, shows it in the lobby's place, but the lobby is
// a screen and the screens come after the levels. The lobby fills this in when it starts.
// One per game: game.slot<RetryTutorial>().

#include <functional>

struct RetryTutorial {
    std::function<void()> show;  ///< hides the lobby and shows the hider tutorial; empty until a lobby started
};
