// Headless match speed: game seconds simulated per wall second, at 60 frames per game second,
// on one thread, for every shipped level. Each level is played as the headless game plays it:
// the bot presses "hide" in the lobby, then the match runs; the clock covers the match only
// (hiding countdown and hunt, up to kSpan game seconds or the result), not the level load.
// Its baseline is real time: the `x_realtime` counter is how many times faster than a person
// would play it (`x_realtime_cpu` counts this thread's CPU time instead of the wall clock,
// steadier on a loaded machine). Goal: at least 300 on the largest level (20).
//
//   build/default/bench/bench_match                      every level
//   build/default/bench/bench_match --benchmark_filter=/20/   the largest

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "MatchBench.h"

namespace {

constexpr double kSpan = 40.0;  // game seconds measured per match: the countdown and 30 s of hunt

/// CPU time of this thread: on a loaded machine it moves less than the wall clock.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_HeadlessMatch(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = bench::matchOn(level, seed++);
        if (!game) {
            state.SkipWithError("the match never started");
            return;
        }
        MatchManager* gm = MatchManager::instance(*game);
        const double start = game->time().time;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuSeconds();
        while (gm->matchRunning() && game->time().time - start < kSpan)
            game->step(bench::kDt);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuSeconds += threadCpuSeconds() - c0;
        gameSeconds += game->time().time - start;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["x_realtime_cpu"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}
BENCHMARK(BM_HeadlessMatch)->DenseRange(1, bench::kLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
