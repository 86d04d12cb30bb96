// Start-up and level loads, headless, in wall time (`of_second_pct` is the share of one
// second). Goal: the first game of a process reaches the lobby within 30 ms; the line after
// the table says whether it does. The level loads are measured on level 1 and on the largest
// shipped level. Game time is stepped at 60 frames a second;
// the start-up scene's loading bar and the bot's pause before pressing a button are game time
// and cost only the frames they take.
//
// BM_StartupToLobby: from nothing to the first frame that shows the lobby: the game and its
// services, the start-up scene, the managers kept across scenes (sounds included), the lobby.
// BM_LevelLoad/N: the game scene loaded again on level N, as the result screen's buttons do,
// until the lobby shows over it: the scene, the level built from its template, its navmesh
// (built by the first load of the level in a process, reused by later ones).
//
//   build/default/bench/bench_startup

#include <benchmark/benchmark.h>

#include <chrono>

#include "MatchBench.h"
#include "profile/PlayerProfile.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 30;  // the first game of a process, to the lobby, headless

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
    if (state.range(0) == 1)
        bench::goal("start-up to the lobby, headless, first game of a process", seconds * 1e3, " ms", kGoalMs, false);
}
// Registered first, the cold run is the first game of the process: it makes what later games
// share (the sounds' recipes, the skin catalogue). Nothing before it starts a game.
BENCHMARK(BM_StartupToLobby)->Name("BM_StartupToLobby/cold")->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToLobby)->Name("BM_StartupToLobby/warm")->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

/// Level `state.range(0)`, or the largest shipped level for 0 (found when it runs, after the
/// cold start-up).
void BM_LevelLoad(benchmark::State& state) {
    const int level = state.range(0) > 0 ? static_cast<int>(state.range(0)) : bench::largestLevel();
    state.SetLabel("level " + std::to_string(level));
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

BENCHMARK(BM_LevelLoad)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoad)->Name("BM_LevelLoad/largest")->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runAndReportGoals(argc, argv); }
