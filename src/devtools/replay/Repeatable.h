#pragma once
// What a recorded run and its replay must agree on beyond the seed, the settings and the
// input: the analytics dependency check answers in a fixed frame (not whenever its worker
// thread is done), the network reads the same throughout (as it was when the recording
// started), and presses on the SDK overlays travel through the input.

#include "platform/sdk/NetworkReachability.h"

namespace platform {
class Game;
}

namespace app {

/// Call before the game's first frame.
void makeRepeatable(platform::Game& game, platform::Reachability network);

}  // namespace app
