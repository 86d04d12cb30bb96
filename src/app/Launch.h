#pragma once
// From the command line to a running game: its options, and the settings that apply once
// the game exists.

#include "app/CommandLine.h"
#include "platform/core/Game.h"

namespace app {

/// The options of a game started with `cl`.
platform::GameOptions gameOptions(const CommandLine& cl, bool headless);
/// Applies what the command line asks of the SDK stand-ins (the --ads flag; headless runs
/// close their ads by themselves, since nobody is there to press close).
void applyCommandLine(platform::Game& game, const CommandLine& cl);

}  // namespace app
