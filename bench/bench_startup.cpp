// Start-up and level loads, headless, in wall time against the goal of half a second each
// (`of_second_pct` is the share of one second). Game time is stepped at 60 frames a second;
// the start-up scene's loading bar and the bot's pause before pressing a button are game time
// and cost only the frames they take.
//
// BM_StartupToLobby: from nothing to the first frame that shows the lobby: the game and its
// services, the start-up scene, the managers kept across scenes (sounds included), the lobby.
// BM_LevelLoad/N: the game scene loaded again on level N, as the result screen's buttons do,
// until the lobby shows over it: the scene, the level built from its template, its navmesh.
//
//   build/default/bench/bench_startup

#include <benchmark/benchmark.h>

#include <chrono>

#include "MatchBench.h"
#include "profile/PlayerProfile.h"

namespace {

using Clock = std::chrono::steady_clock;

bool inLobby(platform::Game& g) { return g.findObject("LobbyScreen") != nullptr; }

void report(benchmark::State& state, double seconds) {
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["ms"] = each * 1e3;
    state.counters["of_second_pct"] = each * 100.0;
}

void BM_StartupToLobby(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto game = bench::gameOn(1, 1);
        app::registerScenes(*game);
        game->scenes().load("Startup");
        for (int i = 0; i < 60 * 60 && !inLobby(*game); ++i)
            game->step(bench::kDt);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!inLobby(*game)) state.SkipWithError("the lobby never showed");
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    report(state, seconds);
}
// Registered first, the cold run is the first game of the process: it synthesises the
// sounds, which later games share.
BENCHMARK(BM_StartupToLobby)->Name("BM_StartupToLobby/cold")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToLobby)->Name("BM_StartupToLobby/warm")->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = bench::gameOn(1, 1);
        app::registerScenes(*game);
        game->scenes().load("Startup");
        for (int i = 0; i < 60 * 60 && !inLobby(*game); ++i)
            game->step(bench::kDt);
        // As the result screen's next-level and replay buttons do: the game scene again, on
        // the level the profile has reached.
        PlayerProfile::profile(*game).set(&PlayerProfile::Profile::nextTemplate, level - 1);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        game->scenes().load("GameScene");
        game->step(bench::kDt);
        for (int i = 0; i < 60 * 60 && !inLobby(*game); ++i)
            game->step(bench::kDt);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!inLobby(*game)) state.SkipWithError("the lobby never came back");
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    report(state, seconds);
}
BENCHMARK(BM_LevelLoad)->Arg(1)->Arg(bench::kLargestLevel)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
