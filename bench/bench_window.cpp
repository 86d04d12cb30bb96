// Rendered frame time of the largest shipped level during the hunt, windowed at 1280 x 720, as the
// game runs it (run under xvfb-run on a machine without a desktop: there it is the software
// rasteriser). The bot plays the hiding side from the lobby; after a few seconds of hunt the
// median of kFrames whole frames (update, draw, present) is the figure, and its share of the
// 60 Hz budget of 16.7 ms is the `budget_share_pct` counter. Goals: at most 35, and at most
// 30 ms of `cpu_ms_per_frame`: the CPU time of all the process's threads (the rasteriser's
// too) per frame over the same frames, the work a frame costs a machine without a GPU, which a
// busy machine disturbs less than the wall clock; compare changes by it when others share the
// machine. The lines after the table say whether the goals are met. BM_WindowedLobbyFrame
// measures the same way the lobby of that level, the whole level in view: no goal of its own.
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

/// The frames measured: each frame's wall time and the process's CPU over them.
struct Frames {
    std::vector<double> ms;
    double cpuMs = 0;
    double drawCalls = 0;
    double median() const { return ms.empty() ? 0 : ms[ms.size() / 2]; }
    double cpuPerFrame() const { return ms.empty() ? 0 : cpuMs / double(ms.size()); }
};

/// A windowed game on the largest level at 1280 x 720, brought to the moment to measure by
/// `reach`, then kFrames of it; false (with the benchmark told why) when it cannot be.
template <class Reach> bool measure(benchmark::State& state, Reach reach, Frames& out) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) {
        state.SkipWithError("needs a display: run under xvfb-run (DISPLAY is not set)");
        return false;
    }
    auto game = bench::gameOn(bench::largestLevel(), 3, false);
    auto& display = game->slot<platform::Display>();
    display.setSettingsPath(std::filesystem::temp_directory_path() / "grubble-bench-window-settings.json");
    if (!display.open("bench")) {
        state.SkipWithError("cannot open a window");
        return false;
    }
    display.setVsync(false);
    display.setWindowSize(1280, 720);
    game->slot<platform::Renderer>();
    app::connectPresentation(*game);
    if (!reach(*game)) {
        state.SkipWithError("the moment to measure never came");
        return false;
    }
    state.ResumeTiming();
    const double cpu0 = processCpuMs();
    for (int f = 0; f < kFrames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        game->step(bench::kDt);
        out.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    out.cpuMs += processCpuMs() - cpu0;
    out.drawCalls = game->slot<platform::Renderer>().stats().drawCalls;
    state.PauseTiming();
    game.reset();
    return true;
}

void report(benchmark::State& state, Frames& frames) {
    std::sort(frames.ms.begin(), frames.ms.end());
    state.counters["median_ms"] = frames.median();
    state.counters["budget_share_pct"] = frames.median() / kBudgetMs * 100.0;
    state.counters["draw_calls"] = frames.drawCalls;
    state.counters["cpu_ms_per_frame"] = frames.cpuPerFrame();
}

void BM_WindowedHuntFrame(benchmark::State& state) {
    Frames frames;
    for (auto _ : state) {
        state.PauseTiming();
        const auto toHunt = [](platform::Game& g) { return bench::stepToMatch(g) && bench::stepIntoHunt(g, 3); };
        if (!measure(state, toHunt, frames)) return;
        state.ResumeTiming();
    }
    report(state, frames);
    if (frames.ms.empty()) return;
    const std::string where = "windowed hunt frame, largest level " + std::to_string(bench::largestLevel());
    bench::goal(where + ", median share of 16.7 ms", frames.median() / kBudgetMs * 100.0, "%", kGoalSharePct, false);
    bench::goal(where + ", CPU of all threads", frames.cpuPerFrame(), " ms", kGoalCpuMs, false);
}
BENCHMARK(BM_WindowedHuntFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The lobby of the largest level: the whole level and its characters seen from above, the
// most the scene draws at once (no goal of its own; it shows what a wide view costs).
void BM_WindowedLobbyFrame(benchmark::State& state) {
    Frames frames;
    for (auto _ : state) {
        state.PauseTiming();
        const auto toLobby = [](platform::Game& g) {
            app::registerScenes(g);
            g.scenes().load("Startup");
            for (int i = 0; i < 60 * 60 && !g.findObject("LobbyScreen"); ++i)
                g.step(bench::kDt);
            for (int i = 0; i < 60; ++i)  // the camera settles
                g.step(bench::kDt);
            return g.findObject("LobbyScreen") != nullptr;
        };
        if (!measure(state, toLobby, frames)) return;
        state.ResumeTiming();
    }
    report(state, frames);
}
BENCHMARK(BM_WindowedLobbyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runAndReportGoals(argc, argv); }
