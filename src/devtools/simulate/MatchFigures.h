#pragma once
// What one simulated match came to.

namespace app {

struct MatchFigures {
    bool finished = false;    ///< the bot saw a result before the time limit
    bool win = false;         ///< the bot's side won
    int captures = 0;         ///< hiders in cages when the match was decided
    double seconds = 0;       ///< game time from the match start to its result [s]
    double longestStuck = 0;  ///< longest time an AI character meant to walk but stood [s]
};

}  // namespace app
