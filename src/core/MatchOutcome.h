#pragma once
// Why a match ended, as its result screen tells the player.

enum class MatchOutcome {
    Undecided,
    Caught,        ///< the player's hider was caught: a loss
    TooManyCaged,  ///< the seekers caged their goal while the player's hider was free: a loss
    Survived,      ///< the player's hider held out until the time ran out: a win
    AllCaught,     ///< the player's seeker side caged every hider: a win
    EnoughCaught,  ///< the time ran out with at least 4 caged: the seeker side's win
    TooFewCaught,  ///< the time ran out with fewer than 4 caged: the seeker side's loss
};

/// The player won the match that ended so.
inline bool isWin(MatchOutcome outcome) {
    return outcome == MatchOutcome::Survived || outcome == MatchOutcome::AllCaught ||
           outcome == MatchOutcome::EnoughCaught;
}
