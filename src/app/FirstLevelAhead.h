#pragma once
// The navmesh of the level the game scene loads first, built on a thread while the window
// opens: the lobby's first frame then copies it from the process's store of built meshes
// instead of building it. Only the files are read on the thread, not the game.

#include <future>

#include "platform/core/Game.h"

namespace app {

/// Starts the build; the future is ready once the mesh is kept, or when the level cannot be read
/// (the game scene then builds and reports it as ever). Wait for it before the process exits.
std::future<void> buildFirstLevelAhead(platform::Game& game);

}  // namespace app
