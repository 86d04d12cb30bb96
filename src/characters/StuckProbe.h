#pragma once
// Watches one AI character for standing still while it means to walk: it has a destination
// further than arrival away, its agent is not halted, and yet it has not left a small circle
// for a while. Pauses at patrol points, the seeker's turn, cages and the hiding countdown are
// intended stands and never count: the character reports wantsToMove false through them
// (and counts false through the countdown).
// A walk that ends short of its destination while the character stands (the character gives
// up a walk a body holds and counts it as an arrival) does not end the stand: its time is
// carried over to the next walk begun from the same spot, so a character held walk after walk
// shows as stuck for all of it, pauses between the walks left out.
// The longest such stand of any character of the game is kept in its Record slot, so a
// simulation can read it after the level (and its characters) are gone.

#include <algorithm>

#include "platform/core/Game.h"
#include "platform/core/Math.h"

class StuckProbe {
public:
    /// A move shorter than this from where the stand began does not end it [world units].
    static constexpr float kStuckDistance = 0.25f;
    /// Frames further apart than this are a break (the character was out of play, caged):
    /// the stand starts again [s].
    static constexpr double kMaxGap = 0.25;
    /// A walk that ends this near its destination is an arrival, not a walk given up [world units].
    static constexpr float kArrivedDistance = 0.5f;

    /// The game-wide figure, one per game.
    struct Record {
        double longest = 0;  ///< longest stand of any AI character while it meant to walk [s]
    };

    /// One frame of the character at `position`, at game time `now`; `counts` false keeps a
    /// stand out of the record (the hiding countdown) while still timing it.
    void sample(platform::Game& game, double now, platform::Vec3 position, platform::Vec3 destination, bool wantsToMove,
                bool counts);

    /// How long the character has stood while meaning to walk, at game time `now` [s].
    double standing(double now) const { return standing_ ? now - since_ : 0; }
    /// As standing, with the stands of the earlier walks given up on the same spot [s].
    double standingOverWalks(double now) const { return standing_ ? carried_ + now - since_ : 0; }
    /// As standing, but only since the destination last changed: how long the walk under
    /// way has made no headway [s].
    double heldOnWalk(double now) const { return standing_ ? now - std::max(since_, walkSince_) : 0; }

private:
    bool standing_ = false;
    double last_ = -1;          // game time of the previous sample [s]
    double since_ = 0;          // game time the stand began [s]
    platform::Vec3 anchor_{0};  // where the character stood then
    double walkSince_ = 0;      // game time the destination last changed [s]
    platform::Vec3 destination_{0};
    double carried_ = 0;       // stand time of earlier walks given up at anchor_ [s]
    double uncountedAt_ = -1;  // game time of the latest sample that did not count [s]
    void record(platform::Game& game, double now) const;
};
