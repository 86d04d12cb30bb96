#pragma once
// From the command line to a running game: its options, and the settings that apply once
// the game exists.

#include <string>

#include "app/CommandLine.h"
#include "platform/core/Game.h"

namespace app {

/// The options of a game started with `cl`.
platform::GameOptions gameOptions(const CommandLine& cl, bool headless);
/// Applies what the command line asks of the SDK stand-ins (the --ads flag; headless runs
/// close their ads by themselves, since nobody is there to press close).
void applyCommandLine(platform::Game& game, const CommandLine& cl);
/// What the command line can only be checked against once the assets are found: a game
/// without its assets would play an empty level, and a preview of a level that is not shipped
/// would draw nothing. The one-line reason to refuse the run, or empty to go on.
std::string refuseWhatCannotRun(const CommandLine& cl);

}  // namespace app
