#pragma once
// What an off-screen indicator shows for its target: a box while the target is on screen,
// an arrow at the screen edge while it is off screen.

#include <cstdint>

enum class EdgeArrowKind : std::int32_t {
    Box = 0,
    Arrow = 1,
};
