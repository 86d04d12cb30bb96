// What the animation and tween phases cost per frame for a full match: 20 figures running the
// character graph (7 parts each), the hands and the win needle, and a turn tween per seeker.
// Figures are stepped through AnimationSystem::step and TweenManager::step alone, so the
// numbers leave out the rest of the frame loop.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Game.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace platform;

constexpr float kDt = 1.0f / 60.0f;

GameOptions quiet() {
    GameOptions o;
    o.logToConsole = false;
    return o;
}

// Receives the figures' events, as the game's step and bite handlers do.
struct Sink : Behaviour<Sink> {
    int calls = 0;
    void FootStep() { ++calls; }
    void Bite() { ++calls; }
    static const OperationTable& operationTable() {
        static const OperationTable t =
            OperationTable::of<Sink>({{"FootStep", &Sink::FootStep}, {"Bite", &Sink::Bite}});
        return t;
    }
};

void BM_AnimationPhase(benchmark::State& state) {
    const int figures = static_cast<int>(state.range(0));
    Game game(quiet());
    const CharacterParts parts = CharacterParts::monster();
    auto graph = AnimationLibrary::character(parts);
    std::vector<AnimationController*> controllers;
    for (int i = 0; i < figures; ++i) {
        SceneObject& o = game.createObject("figure");
        for (const std::string* p :
             {&parts.body, &parts.head, &parts.jaw, &parts.leftArm, &parts.rightArm, &parts.leftLeg, &parts.rightLeg})
            game.createObject(*p, &o);
        o.addComponent<Sink>();
        controllers.push_back(&o.addComponent<AnimationController>(graph));
    }
    game.step(0);
    for (std::size_t i = 0; i < controllers.size(); ++i)
        controllers[i]->setBool("Run", i % 2 == 0);
    AnimationSystem& system = game.slot<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        // Now and then someone stops or starts, so transitions and blends are part of the cost.
        if (++frame % 90 == 0) {
            AnimationController* c = controllers[static_cast<std::size_t>(frame / 90) % controllers.size()];
            c->setBool("Run", !c->getBool("Run"));
        }
        system.step(kDt, kDt);
    }
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_AnimationPhase)->Arg(20)->Arg(200);

void BM_TweenPhase(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game game(quiet());
    TweenManager& tweens = game.slot<TweenManager>();
    std::vector<SceneObject*> seekers;
    for (int i = 0; i < count; ++i)
        seekers.push_back(&game.createObject("seeker"));
    for (int i = 0; i < count; ++i)
        tweens.lookAt(seekers[static_cast<std::size_t>(i)]->transform(), {float(i), 0, 10}, 1.0f)
            .axisConstraint(Axis::Y)
            .loops(-1, LoopType::Yoyo);
    for (auto _ : state)
        tweens.step(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenPhase)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
