#pragma once
// Shared by the benches that play a shipped level: a game set on level N, as the headless
// game plays it (the bot presses "hide" in the lobby), stepped to the start of its match.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "app/GameScene.h"
#include "core/MatchManager.h"
#include "devtools/autoplay/AutoplayBot.h"
#include "levels/LevelCheck.h"
#include "levels/LevelTemplateData.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "player/OffScreenIndicator.h"

namespace bench {

constexpr float kDt = 1.0f / 60.0f;

/// The options of a quiet headless game, for looking at the shipped assets.
inline platform::GameOptions quietHeadless() {
    platform::GameOptions options;
    options.logToConsole = false;
    options.headless = true;
    return options;
}

/// The number of level templates shipped.
inline int levelCount() {
    static const int count = countLevelTemplates(platform::Game(quietHeadless()));
    return count;
}

/// The largest shipped level (1-based): the template with the most objects in it (floors,
/// obstacles, puddles, gold, hiders), then the larger floor area, then the later level. The
/// figures that have a goal are measured on it, so they follow the levels as they grow.
inline int largestLevel() {
    static const int largest = [] {
        const platform::Game game(quietHeadless());
        const int count = countLevelTemplates(game);
        int best = count;
        std::tuple<std::size_t, float, int> bestSize{0, 0.0f, 0};
        for (int n = 1; n <= count; ++n) {
            const std::string file = "Level/Level" + std::to_string(n) + ".json";
            const auto text = game.resources().readText(file);
            if (!text) continue;
            const auto parsed = parseLevelTemplate(*text, file);
            const auto* level = std::get_if<LevelTemplateData>(&parsed);
            if (!level) continue;
            float area = 0;
            for (const LevelBox& f : level->floors)
                area += f.size.x * f.size.z;
            const std::tuple<std::size_t, float, int> size{level->floors.size() + level->obstacles.size() +
                                                               level->puddles.size() + level->gold.size() +
                                                               level->hiders.size(),
                                                           area, n};
            if (size >= bestSize) {
                bestSize = size;
                best = n;
            }
        }
        return std::max(1, best);
    }();
    return largest;
}

/// The lines a bench prints after its table: each figure with its goal and whether it is met.
inline std::vector<std::string>& goalLines() {
    static std::vector<std::string> lines;
    return lines;
}

/// Notes a figure against its goal: `atLeast` for a floor, else a ceiling.
inline void goal(const std::string& what, double figure, const char* unit, double target, bool atLeast) {
    const bool met = atLeast ? figure >= target : figure <= target;
    char line[256];
    std::snprintf(line, sizeof line, "%s: %.1f%s (goal %s %.1f%s: %s)", what.c_str(), figure, unit,
                  atLeast ? ">=" : "<=", target, unit, met ? "met" : "NOT met");
    goalLines().push_back(line);
}

/// Runs the benches the command line picks, then `afterRuns` (which may note goals from what
/// they measured), then prints the goal lines.
inline int runAndReportGoals(int argc, char** argv, const std::function<void()>& afterRuns = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterRuns) afterRuns();
    for (const std::string& line : goalLines())
        std::printf("%s\n", line.c_str());
    return 0;
}

/// A game whose next match is on `level` (1-based), in the lobby's scene, with the bot added;
/// a headless one plays as a simulated match does.
inline std::unique_ptr<platform::Game> gameOn(int level, std::uint64_t seed, bool headless = true) {
    platform::GameOptions options;
    options.logToConsole = false;
    options.seed = seed;
    options.headless = headless;
    auto game = std::make_unique<platform::Game>(options);
    // As `simulate` plays its matches: nothing watches, so no part is posed and no arrow placed.
    if (headless) {
        game->slot<platform::AnimationSystem>().setPosesParts(false);
        OffScreenIndicator::setPlacesArrows(*game, false);
    }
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
