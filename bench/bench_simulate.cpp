// `grubble simulate` scaling: headless matches per wall second on 1 thread and on more, up to
// every core, with the simulate command's own pool (each match a game of its own). The
// baseline is ideal linear scaling of the 1-thread rate measured first in the same run:
// `of_linear_pct` is the rate on N threads over N times that. Goal: at least 90 on all cores.
// Each run plays the same 4 matches (seeds) per thread on the largest shipped level, hider
// side, so every thread count does the same work per thread. The 1-thread run goes first and
// once more at the end, and the better of the two is the baseline: a machine shared with other
// work slows a run now and then, and a slow baseline would flatter every ratio. On a machine
// others share, N threads may not get N cores: `cpu_of_linear_pct` is the same ratio by the
// process's CPU time (matches per CPU second on N threads over those on one), which shows what
// the game's own threads lose to each other (locks, the allocator, memory) whatever the load.
//
//   build/default/bench/bench_simulate

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "MatchBench.h"
#include "devtools/simulate/MatchPool.h"
#include "devtools/simulate/SimulatedMatch.h"

namespace {

constexpr int kMatchesPerThread = 4;
constexpr double kGoalPct = 90;
double singleThreadRate = 0;  // matches per second on one thread, the best 1-thread run so far
double allCoresRate = 0;
double singleThreadCpuRate = 0;  // matches per CPU second on one thread, the best so far

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}
int cores = 1;

void BM_SimulateScaling(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const int level = bench::largestLevel();
    std::vector<app::SimulatedMatch> matches;
    for (int i = 0; i < threads * kMatchesPerThread; ++i)
        matches.emplace_back(level, false, app::SimulatedMatch::seedOf(1, level, i % kMatchesPerThread));
    const app::MatchPool pool(threads);
    double played = 0, seconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processCpuSeconds();
        auto figures = pool.play(matches);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuSeconds += processCpuSeconds() - c0;
        played += static_cast<double>(figures.size());
        benchmark::DoNotOptimize(figures.data());
    }
    const double rate = seconds > 0 ? played / seconds : 0;
    const double cpuRate = cpuSeconds > 0 ? played / cpuSeconds : 0;
    if (threads == 1) singleThreadRate = std::max(singleThreadRate, rate);
    if (threads == 1) singleThreadCpuRate = std::max(singleThreadCpuRate, cpuRate);
    if (threads == cores) allCoresRate = rate;
    state.counters["matches_per_s"] = rate;
    if (singleThreadRate > 0) state.counters["of_linear_pct"] = rate / (threads * singleThreadRate) * 100.0;
    if (singleThreadCpuRate > 0) state.counters["cpu_of_linear_pct"] = cpuRate / singleThreadCpuRate * 100.0;
}

void threadCounts(benchmark::internal::Benchmark* b) {
    for (int n = 1; n < cores; n *= 2)
        b->Arg(n);
    b->Arg(cores);
    b->Arg(1);
}

}  // namespace

int main(int argc, char** argv) {
    cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    benchmark::RegisterBenchmark("BM_SimulateScaling", BM_SimulateScaling)
        ->Apply(threadCounts)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return bench::runAndReportGoals(argc, argv, [] {
        if (singleThreadRate > 0 && allCoresRate > 0)
            bench::goal("simulate on " + std::to_string(cores) + " threads, largest level " +
                            std::to_string(bench::largestLevel()) + ", of linear from 1 thread",
                        allCoresRate / (cores * singleThreadRate) * 100.0, "%", kGoalPct, true);
    });
}
