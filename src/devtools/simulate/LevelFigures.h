#pragma once
// The figures of one level over its simulated matches, and their printed line.

#include <string>

#include "devtools/simulate/MatchFigures.h"

namespace app {

class LevelFigures {
public:
    explicit LevelFigures(int level) : level_(level) {}

    void add(const MatchFigures& match);

    int level() const { return level_; }
    int matches() const { return matches_; }
    int unfinished() const { return unfinished_; }
    double winRate() const { return finished() ? double(wins_) / finished() : 0; }
    double meanCaptures() const { return finished() ? captures_ / finished() : 0; }
    double meanSeconds() const { return finished() ? seconds_ / finished() : 0; }
    double longestStuck() const { return longestStuck_; }

    /// "level 3, hide: 200 matches, won 51.0%, 2.35 captures, 64.2 s, longest stuck 0.8 s"
    std::string line(bool seeker) const;

private:
    int finished() const { return matches_ - unfinished_; }

    int level_;
    int matches_ = 0;
    int unfinished_ = 0;  // matches that hit the time limit without a result
    int wins_ = 0;
    double captures_ = 0;
    double seconds_ = 0;
    double longestStuck_ = 0;
};

}  // namespace app
