#pragma once
// The animation states a character is put in. The controllers know them by the parameter
// names "Run", "LoseAndDie", "Win", "Revival" and "Bite" (see Character::playAnimation).

#include <cstdint>

enum class CharacterAnimation : std::int32_t {
    Run = 0,
    Idle = 1,
    GetUpAndRun = 2,  ///< a freed hider gets up and runs
    Win = 3,
    Caught = 4,
    HandRescue = 5,  ///< the first-person hands reach out
};
