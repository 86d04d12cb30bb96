#pragma once
// One frame of recorded input: its unscaled frame time, the screen size when it changed, and
// every event the input latched in it, in order. Feeding the events back through
// Input::inject before stepping the frame's time gives the game the same input again.

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {

struct InputFrame {
    float dt = 0;                ///< the frame's unscaled duration [s]
    std::optional<Vec2> screen;  ///< the screen size [px], on the first frame and when it changed
    std::vector<InputEvent> events;
};

}  // namespace platform
