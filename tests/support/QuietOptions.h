#pragma once
// Game options for tests: the log stays off the console, so a test's output shows only what
// failed. The seed is the game's default unless a test asks for another.

#include <cstdint>

#include "platform/core/Game.h"

namespace testsupport {

inline platform::GameOptions quiet(std::uint64_t seed = 1) {
    platform::GameOptions o;
    o.seed = seed;
    o.logToConsole = false;
    return o;
}

}  // namespace testsupport
