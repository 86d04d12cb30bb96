// The frame loop's own cost: per-frame updates of many components.

#include <benchmark/benchmark.h>

#include "platform/core/Game.h"

using namespace platform;

namespace {

struct Spinner : Behaviour<Spinner> {
    float angle = 0;
    // Scaling by the frame's delta makes each update read the game's clock, so the measured work
    // is a small but real component update.
    void update() { angle += game().time().deltaTime * 90.0f; }
};

void BM_FrameLoopUpdates(benchmark::State& state) {
    GameOptions o;
    o.logToConsole = false;
    Game game(o);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        game.createObject("spinner").addComponent<Spinner>();
    game.step(1.0f / 60.0f);  // first frames
    for (auto _ : state)
        game.step(1.0f / 60.0f);
    // The inverted rate is seconds per component update: frames of 50 us with 10000 spinners show
    // as 5 ns.
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// With no objects added, this gives the fixed cost of a step, included in the figure above.
void BM_EmptyFrame(benchmark::State& state) {
    GameOptions o;
    o.logToConsole = false;
    Game game(o);
    for (auto _ : state)
        game.step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
