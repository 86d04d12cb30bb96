#pragma once
// Starting the autoplay bot from the command line, and its printed results.

#include "app/CommandLine.h"
#include "devtools/autoplay/AutoplayBot.h"

namespace app {

/// Adds the bot (kept across scene loads) playing the side and number of matches of `cl`;
/// it prints one line per match as results come.
AutoplayBot& addAutoplayBot(platform::Game& game, const CommandLine& cl);
/// One line per match and a summary.
void printSummary(const AutoplayBot& bot);

}  // namespace app
