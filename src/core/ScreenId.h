#pragma once
// The four full-screen screens of the game scene.

#include <cstdint>

enum class ScreenId : std::int32_t {
    Lobby = 0,
    Match = 1,
    Win = 2,
    Lose = 3,
};
