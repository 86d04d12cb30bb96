#pragma once
// One headless match on a game of its own: a fresh in-memory profile that has reached the
// level asked, the autoplay bot on one side, played through the screens from start-up to the
// result. Nothing is shared with other matches, so matches may run on separate threads.

#include <cstdint>

#include "devtools/simulate/MatchFigures.h"

namespace app {

class SimulatedMatch {
public:
    SimulatedMatch(int level, bool seeker, std::uint64_t seed) : level_(level), seeker_(seeker), seed_(seed) {}

    /// Plays the match to its result (or to a generous game-time limit) and returns its figures.
    MatchFigures play() const;

    /// The seed of match `index` of `level` from the base seed: the same whatever the number
    /// of threads or the order in which matches run.
    static std::uint64_t seedOf(std::uint64_t base, int level, int index);

private:
    int level_;
    bool seeker_;
    std::uint64_t seed_;
};

}  // namespace app
