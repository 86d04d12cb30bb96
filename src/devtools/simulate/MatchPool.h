#pragma once
// Plays a list of simulated matches on a pool of threads. Each figure lands at its match's
// place in the list, so the outcome does not depend on the number of threads.

#include <vector>

#include "devtools/simulate/MatchFigures.h"
#include "devtools/simulate/SimulatedMatch.h"

namespace app {

class MatchPool {
public:
    explicit MatchPool(int threads) : threads_(threads < 1 ? 1 : threads) {}

    std::vector<MatchFigures> play(const std::vector<SimulatedMatch>& matches) const;

private:
    int threads_;
};

}  // namespace app
