#include "devtools/simulate/SimulatedMatch.h"

#include "app/GameScene.h"
#include "app/Launch.h"
#include "characters/StuckProbe.h"
#include "devtools/autoplay/AutoplayBot.h"
#include "platform/animation/AnimationSystem.h"
#include "player/OffScreenIndicator.h"
#include "profile/PlayerProfile.h"

namespace app {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// No level's timer comes near this; it only ends a game that stopped making progress.
constexpr double kGameTimeLimit = 660.0;

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
}  // namespace

std::uint64_t SimulatedMatch::seedOf(std::uint64_t base, int level, int index) {
    return mix(mix(mix(base) ^ static_cast<std::uint64_t>(level)) ^ static_cast<std::uint64_t>(index));
}

MatchFigures SimulatedMatch::play() const {
    platform::GameOptions options;
    options.seed = seed_;
    options.headless = true;
    options.logToConsole = false;  // no data dir: the profile and the log stay in memory
    platform::Game game(options);
    // Nothing watches a simulated match: its characters' parts need no pose, its screen no arrows.
    game.slot<platform::AnimationSystem>().setPosesParts(false);
    OffScreenIndicator::setPlacesArrows(game, false);
    applyCommandLine(game, CommandLine{});
    // The profile has got past the levels before this one, as a player's would have.
    PlayerProfile::Profile& profile = PlayerProfile::profile(game);
    profile.setLevel(level_ - 1, level_ - 1);
    registerScenes(game);
    game.scenes().load("Startup");
    auto& bot = game.createObject("AutoplayBot").addComponent<AutoplayBot>();
    bot.side = seeker_ ? AutoplayBot::Side::Seek : AutoplayBot::Side::Hide;
    bot.matches = 1;
    while (bot.results.empty() && !game.quitRequested() && game.time().unscaledTime < kGameTimeLimit)
        game.step(kFrame);

    MatchFigures figures;
    if (const auto* record = game.findSlot<StuckProbe::Record>()) figures.longestStuck = record->longest;
    if (bot.results.empty()) return figures;
    const AutoplayBot::Result& r = bot.results.front();
    figures.finished = true;
    figures.win = r.win;
    figures.captures = r.captures;
    figures.seconds = r.seconds;
    return figures;
}

}  // namespace app
