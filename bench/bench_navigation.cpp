// Navigation costs of a level the size of the game's: building the navmesh when a level is
// placed, and one crowd update (a frame's navigation phase) with 10 and with 100 agents.
//
// The level: a 40 x 40 m floor with 150 boxes of random size and yaw and 10 upright pillars,
// drawn from a fixed seed so every run measures the same level.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Game.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"

namespace {

using namespace platform;

GameOptions quiet() {
    GameOptions o;
    o.logToConsole = false;
    return o;
}

NavBuildInput clutteredLevel() {
    Random random(2024);
    NavBuildInput in;
    NavBox floor;
    floor.center = {0, -0.25f, 0};
    floor.size = {40, 0.5f, 40};
    in.boxes.push_back(floor);
    for (int i = 0; i < 150; ++i) {
        NavBox box;
        const float height = random.range(0.5f, 2.5f);
        box.center = {random.range(-19.0f, 19.0f), height * 0.5f, random.range(-19.0f, 19.0f)};
        box.size = {random.range(0.5f, 2.5f), height, random.range(0.5f, 2.5f)};
        box.rotation = math::euler({0, random.range(0.0f, 90.0f), 0});
        box.surface = NavSurface::Obstacle;
        in.boxes.push_back(box);
    }
    for (int i = 0; i < 10; ++i) {
        NavCylinder pillar;
        pillar.center = {random.range(-19.0f, 19.0f), 1.0f, random.range(-19.0f, 19.0f)};
        pillar.radius = random.range(0.3f, 0.8f);
        pillar.height = 2.0f;
        in.cylinders.push_back(pillar);
    }
    return in;
}

// Navmesh build of the cluttered level; the argument is the cell size in centimetres.
void BM_NavmeshBuild(benchmark::State& state) {
    Game game(quiet());
    auto& nav = game.slot<NavigationWorld>();
    const NavBuildInput level = clutteredLevel();
    NavBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    int polygons = 0;
    for (auto _ : state) {
        const NavBuildResult r = nav.build(level, settings);
        if (!r.ok) state.SkipWithError("build failed");
        polygons = r.polygonCount;
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavmeshBuild)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

// One crowd update of 1/60 s with N agents walking between random reachable points; an
// agent that arrives is given a new point, so the crowd keeps moving.
void BM_CrowdUpdate(benchmark::State& state) {
    Game game(quiet());
    auto& nav = game.slot<NavigationWorld>();
    if (!nav.build(clutteredLevel()).ok) {
        state.SkipWithError("build failed");
        return;
    }
    Random random(7);
    const Vec3 hub = nav.snap({0, 0, 0}, {20, 2, 20}).point;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = game.createObject("agent");
        o.transform().setPosition(nav.randomReachablePoint(hub, random).point);
        NavAgent& a = o.addComponent<NavAgent>();
        a.setDestination(nav.randomReachablePoint(hub, random).point);
        agents.push_back(&a);
    }
    for (int i = 0; i < 30; ++i)
        nav.update(1.0f / 60.0f);  // paths planned, everyone walking
    for (auto _ : state) {
        nav.update(1.0f / 60.0f);
        for (NavAgent* a : agents)
            if (math::distance(a->transform().position(), a->destination()) < 0.5f)
                a->setDestination(nav.randomReachablePoint(hub, random).point);
    }
}
BENCHMARK(BM_CrowdUpdate)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
