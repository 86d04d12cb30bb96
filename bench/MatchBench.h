#pragma once
// Shared by the benches that play a shipped level: a game set on level N, as the headless
// game plays it (the bot presses "hide" in the lobby), stepped to the start of its match.

#include <memory>

#include "app/GameScene.h"
#include "core/MatchManager.h"
#include "devtools/autoplay/AutoplayBot.h"
#include "platform/prefs/PreferenceStore.h"

namespace bench {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLargestLevel = 20;

/// A game whose next match is on `level` (1-based), in the lobby's scene, with the bot added.
inline std::unique_ptr<platform::Game> gameOn(int level, std::uint64_t seed, bool headless = true) {
    platform::GameOptions options;
    options.logToConsole = false;
    options.seed = seed;
    options.headless = headless;
    auto game = std::make_unique<platform::Game>(options);
    game->prefs().setInt("LevelGame", level - 1);
    game->prefs().setInt("LevelPlayer", level - 1);
    game->prefs().setInt("isFirstWorker", 1);  // no tutorial panel
    return game;
}

/// Starts the scenes and the bot, and steps until the match runs (nullptr if it never does).
inline bool stepToMatch(platform::Game& game) {
    app::registerScenes(game);
    game.scenes().load("Startup");
    game.createObject("AutoplayBot").addComponent<app::AutoplayBot>();
    for (int i = 0; i < 60 * 60; ++i) {
        if (MatchManager* gm = MatchManager::instance(game); gm && gm->matchRunning()) return true;
        game.step(kDt);
    }
    return false;
}

/// Steps a running match until the seekers have hunted for `seconds` (false if it ended).
inline bool stepIntoHunt(platform::Game& game, double seconds) {
    MatchManager* gm = MatchManager::instance(game);
    for (int i = 0; i < 60 * 60 && gm && gm->matchRunning() && !gm->seekersHunting(); ++i)
        game.step(kDt);
    const double until = game.time().time + seconds;
    while (gm && gm->matchRunning() && game.time().time < until)
        game.step(kDt);
    return gm && gm->matchRunning() && gm->seekersHunting();
}

inline std::unique_ptr<platform::Game> matchOn(int level, std::uint64_t seed) {
    auto game = gameOn(level, seed);
    return stepToMatch(*game) ? std::move(game) : nullptr;
}

}  // namespace bench
