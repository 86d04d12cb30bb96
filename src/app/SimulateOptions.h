#pragma once
// What `grubble simulate` is asked to play, as the command line reads it.

#include <cstdint>
#include <optional>

namespace app {

struct SimulateOptions {
    std::optional<int> level;  ///< the level number to play; empty: every level
    bool seeker = false;       ///< the bot plays the seeker side, else the hider side
    int matches = 20;          ///< matches per level
    int threads = 1;           ///< matches played at once, one game per thread
    std::uint64_t seed = 1;    ///< base of every match's seed
};

}  // namespace app
