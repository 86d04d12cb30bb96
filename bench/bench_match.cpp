// Headless match speed: game seconds simulated per wall second, at 60 frames per game second,
// on one thread, for every shipped level. Each level is played as the headless game plays it:
// the bot presses "hide" in the lobby, then the match runs; the clock covers the match only
// (hiding countdown and hunt, up to kSpan game seconds or the result), not the level load.
// Its baseline is real time: the `x_realtime` counter is how many times faster than a person
// would play it. Goal: at least 300 on the largest level (12).
//
//   build/default/bench/bench_match                      every level
//   build/default/bench/bench_match --benchmark_filter=/12$   the largest

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/SampleScene.h"
#include "app/autoplay/AutoplayBot.h"
#include "core/GameManager.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kSpan = 40.0;  // game seconds measured per match: the countdown and 30 s of hunt

/// A game on level `level` (1-based), stepped up to the first frame of its match.
std::unique_ptr<platform::Game> matchOn(int level, std::uint64_t seed) {
    platform::GameOptions options;
    options.logToConsole = false;
    options.seed = seed;
    auto game = std::make_unique<platform::Game>(options);
    game->prefs().setInt("LevelGame", level - 1);
    game->prefs().setInt("LevelPlayer", level - 1);
    game->prefs().setInt("isFirstWorker", 1);  // no tutorial panel
    app::registerScenes(*game);
    game->scenes().load("Startup");
    game->createObject("AutoplayBot").addComponent<app::AutoplayBot>();
    for (int i = 0; i < 60 * 60; ++i) {
        if (GameManager* gm = GameManager::instance(*game); gm && gm->isPlayGame) return game;
        game->step(kDt);
    }
    return nullptr;
}

void BM_HeadlessMatch(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double gameSeconds = 0, wallSeconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = matchOn(level, seed++);
        if (!game) {
            state.SkipWithError("the match never started");
            return;
        }
        GameManager* gm = GameManager::instance(*game);
        const double start = game->time().time;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        while (gm->isPlayGame && game->time().time - start < kSpan) game->step(kDt);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += game->time().time - start;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_HeadlessMatch)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
