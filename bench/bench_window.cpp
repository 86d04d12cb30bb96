// Rendered frame time of the largest shipped level during the hunt, windowed at 1280 x 720, as the
// game runs it (run under xvfb-run on a machine without a desktop: there it is the software
// rasteriser). The bot plays the hiding side from the lobby; after a few seconds of hunt the
// median of kFrames whole frames (update, draw, present) is the figure, and its share of the
// 60 Hz budget of 16.7 ms is the `budget_share_pct` counter. Goals: at most 35, and at most
// 30 ms of `cpu_ms_per_frame`: the CPU time of all the process's threads (the rasteriser's
// too) per frame over the same frames, the work a frame costs a machine without a GPU, which a
// busy machine disturbs less than the wall clock; compare changes by it when others share the
// machine. The lines after the table say whether the goals are met.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/default/bench/bench_window

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <vector>

#include "MatchBench.h"
#include "app/Presentation.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

namespace {

constexpr int kFrames = 240;
constexpr double kBudgetMs = 16.667;
constexpr double kGoalSharePct = 35;
constexpr double kGoalCpuMs = 30;

double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](timeval t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

void BM_WindowedHuntFrame(benchmark::State& state) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) {
        state.SkipWithError("needs a display: run under xvfb-run (DISPLAY is not set)");
        return;
    }
    std::vector<double> ms;
    double drawCalls = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = bench::gameOn(bench::largestLevel(), 3, false);
        auto& display = game->slot<platform::Display>();
        display.setSettingsPath(std::filesystem::temp_directory_path() / "grubble-bench-window-settings.json");
        if (!display.open("bench")) {
            state.SkipWithError("cannot open a window");
            return;
        }
        display.setVsync(false);
        display.setWindowSize(1280, 720);
        game->slot<platform::Renderer>();
        app::connectPresentation(*game);
        if (!bench::stepToMatch(*game) || !bench::stepIntoHunt(*game, 3)) {
            state.SkipWithError("no hunt to measure");
            return;
        }
        state.ResumeTiming();
        const double cpu0 = processCpuMs();
        for (int f = 0; f < kFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            game->step(bench::kDt);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        cpuMs += processCpuMs() - cpu0;
        drawCalls = game->slot<platform::Renderer>().stats().drawCalls;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["budget_share_pct"] = median / kBudgetMs * 100.0;
    state.counters["draw_calls"] = drawCalls;
    const double cpuPerFrame = ms.empty() ? 0 : cpuMs / double(ms.size());
    state.counters["cpu_ms_per_frame"] = cpuPerFrame;
    if (ms.empty()) return;
    const std::string where = "windowed hunt frame, largest level " + std::to_string(bench::largestLevel());
    bench::goal(where + ", median share of 16.7 ms", median / kBudgetMs * 100.0, "%", kGoalSharePct, false);
    bench::goal(where + ", CPU of all threads", cpuPerFrame, " ms", kGoalCpuMs, false);
}
BENCHMARK(BM_WindowedHuntFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runAndReportGoals(argc, argv); }
