/*
 * Sets up the autoplay bot from the command line and prints what it played. The bot reports
 * through its onResult callback while running, and the summary is added up from the results it has
 * kept.
 */
#include "devtools/autoplay/Autoplay.h"

#include <cstdio>

namespace app {

namespace {
void printResult(int n, const AutoplayBot::Result& r) {
    std::printf("match %d: level %d, %s, %s, %d captures, %d rescues, %d gold, %.1f s\n", n, r.level,
                r.seeker ? "seek" : "hide", r.win ? "win" : "lose", r.captures, r.rescues, r.gold, r.seconds);
    std::fflush(stdout);
}
}  // namespace

AutoplayBot& addAutoplayBot(platform::Game& game, const CommandLine& cl) {
    auto& bot = game.createObject("AutoplayBot").addComponent<AutoplayBot>();
    const std::string side = cl.autoplaySide.value_or("hide");
    // Any other text for the side falls back to hiding.
    bot.side = side == "seek"        ? AutoplayBot::Side::Seek
               : side == "alternate" ? AutoplayBot::Side::Alternate
                                     : AutoplayBot::Side::Hide;
    bot.matches = cl.matches;
    // The bot appends a result before calling back, so the size is already this match's number,
    // starting at 1.
    bot.onResult = [&bot](const AutoplayBot::Result& r) { printResult(static_cast<int>(bot.results.size()), r); };
    return bot;
}

void printSummary(const AutoplayBot& bot) {
    int wins = 0;
    double seconds = 0;
    for (const auto& r : bot.results) {
        wins += r.win ? 1 : 0;
        seconds += r.seconds;
    }
    const auto n = static_cast<int>(bot.results.size());
    std::printf("summary: %d matches, %d won, %d lost, %.1f s of play\n", n, wins, n - wins, seconds);
}

}  // namespace app
