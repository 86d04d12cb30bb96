/*
 * Lays out the matches of all levels in one flat list, plays them through MatchPool and folds the
 * figures back into one LevelFigures per level. runAndPrint picks the levels, calls run and turns
 * unfinished matches into the exit status.
 */
#include "devtools/simulate/Simulation.h"

#include <cstdio>

#include "devtools/simulate/MatchPool.h"

namespace app {

std::vector<LevelFigures> Simulation::run(const std::vector<int>& levels) const {
    std::vector<SimulatedMatch> matches;
    for (int level : levels)
        for (int i = 0; i < options_.matches; ++i)
            matches.emplace_back(level, options_.seeker, SimulatedMatch::seedOf(options_.seed, level, i));
    const std::vector<MatchFigures> played = MatchPool(options_.threads).play(matches);
    std::vector<LevelFigures> figures;
    // Reads the figures back in the order the matches were queued: with 200 matches a level, the
    // second level takes elements 200 to 399. Both loops must keep the same nesting.
    std::size_t next = 0;
    for (int level : levels) {
        LevelFigures& f = figures.emplace_back(level);
        for (int i = 0; i < options_.matches; ++i)
            f.add(played[next++]);
    }
    return figures;
}

int Simulation::runAndPrint(int levelCount) const {
    if (options_.level && (*options_.level < 1 || *options_.level > levelCount)) {
        std::fprintf(stderr, "grubble: there is no level %d (levels 1 to %d ship)\n", *options_.level, levelCount);
        return 2;
    }
    std::vector<int> levels;
    if (options_.level)
        levels.push_back(*options_.level);
    else
        for (int n = 1; n <= levelCount; ++n)
            levels.push_back(n);
    int status = 0;
    for (const LevelFigures& f : run(levels)) {
        std::printf("%s\n", f.line(options_.seeker).c_str());
        if (f.unfinished() > 0) status = 1;
    }
    return status;
}

}  // namespace app
