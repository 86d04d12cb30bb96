// `grubble simulate` scaling: headless matches per wall second on 1 thread and on more, up to
// every core, with the simulate command's own pool (each match a game of its own). The
// baseline is ideal linear scaling of the 1-thread rate measured first in the same run:
// `of_linear_pct` is the rate on N threads over N times that. Goal: at least 80 on all cores.
// Each run plays the same 2 matches (seeds) per thread on level 1, hider side, so every thread
// count does the same work per thread.
//
//   build/default/bench/bench_simulate

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "devtools/simulate/MatchPool.h"
#include "devtools/simulate/SimulatedMatch.h"

namespace {

constexpr int kLevel = 1;
constexpr int kMatchesPerThread = 2;
double singleThreadRate = 0;  // matches per second on one thread, from the first run

void BM_SimulateScaling(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    std::vector<app::SimulatedMatch> matches;
    for (int i = 0; i < threads * kMatchesPerThread; ++i)
        matches.emplace_back(kLevel, false, app::SimulatedMatch::seedOf(1, kLevel, i % kMatchesPerThread));
    const app::MatchPool pool(threads);
    double played = 0, seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto figures = pool.play(matches);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        played += static_cast<double>(figures.size());
        benchmark::DoNotOptimize(figures.data());
    }
    const double rate = seconds > 0 ? played / seconds : 0;
    if (threads == 1) singleThreadRate = rate;
    state.counters["matches_per_s"] = rate;
    if (singleThreadRate > 0) state.counters["of_linear_pct"] = rate / (threads * singleThreadRate) * 100.0;
}

void threadCounts(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int n = 1; n < cores; n *= 2)
        b->Arg(n);
    b->Arg(cores);
}
BENCHMARK(BM_SimulateScaling)->Apply(threadCounts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
