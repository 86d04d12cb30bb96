#pragma once
// `grubble simulate`: independent headless matches per level, played in parallel, summed up
// per level.

#include <vector>

#include "app/SimulateOptions.h"
#include "devtools/simulate/LevelFigures.h"

namespace app {

class Simulation {
public:
    explicit Simulation(SimulateOptions options) : options_(options) {}

    /// Plays every match of the levels `levels` and returns their figures, in level order.
    std::vector<LevelFigures> run(const std::vector<int>& levels) const;

    /// The command: checks the level asked against the `levelCount` shipped, prints one line
    /// per level; 0 when every match came to a result, 1 when one did not, 2 on a bad level.
    int runAndPrint(int levelCount) const;

private:
    SimulateOptions options_;
};

}  // namespace app
