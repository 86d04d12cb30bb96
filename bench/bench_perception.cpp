// The per-frame cost of one capture cone with the default 61 rim rays, against the bare cost of
// the physics queries it makes (the rim rays, the sphere overlap and the rays to the hiders
// inside its angle), measured in the same run on the same scene. Goal: the cone costs at most
// 1.25 times its queries.
//
// The scene: a seeker's cone of range 6 on open ground, a wall across part of the fan (so some
// rim rays hit), six hiders about: two in sight (caught on the first frame, handed over again
// every frame after), one behind the wall, three in reach but outside the angle.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/prefabs/CharacterPrefabs.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "perception/SightTest.h"
#include "perception/VisionCone.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

using platform::Vec3;
namespace layers = platform::layers;

struct ConeScene {
    std::unique_ptr<platform::Game> game;
    VisionCone* cone = nullptr;

    // The cone's queries, with their arguments worked out once.
    Vec3 origin{0};
    std::vector<Vec3> rimDirections;
    std::vector<std::pair<Vec3, float>> sightRays;  // direction, length

    ConeScene() {
        platform::GameOptions options;
        options.logToConsole = false;
        game = std::make_unique<platform::Game>(options);
        platform::Game& g = *game;
        auto& gm = g.createObject("GameManager").addComponent<MatchManager>();
        gm.openMatch();
        box({0, -0.1f, 0}, {40, 0.2f, 40}, layers::Default);
        box({-1.2f, 1, 3}, {1.6f, 2, 0.3f}, layers::SightObstacle);

        const auto seekerTemplate = app::prefabs::seeker(g, true);
        platform::SceneObject& seeker = g.instantiate(*seekerTemplate);
        auto* grubble = seeker.getComponent<Character>();
        platform::SceneObject& holder = *grubble->seekerCones;
        cone = &holder.addComponent<VisionCone>();
        cone->visionRange = 6;
        cone->obstacleMask = platform::layerBit(layers::SightObstacle);
        cone->visionMask = platform::layerBit(layers::Player) | platform::layerBit(layers::FreeHider) |
                           platform::layerBit(layers::CaughtHider);
        cone->coneMaterial = VisionCone::makeConeMaterial({0.2f, 0.55f, 1.0f, 1});
        cone->seeker = grubble;
        holder.setActive(true);

        const auto hiderTemplate = app::prefabs::hider(g);
        for (Vec3 at :
             {Vec3{0.5f, 0, 4}, Vec3{-0.4f, 0, 5.2f}, Vec3{-1.0f, 0, 5}, Vec3{4, 0, 2}, Vec3{-4, 0, 1}, Vec3{1, 0, -4}})
            g.instantiate(*hiderTemplate).transform().setPosition(at);
        for (int i = 0; i < 5; ++i)
            g.step(1.0f / 60.0f);

        origin = holder.transform().position();
        const platform::Quat rotation = holder.transform().rotation();
        for (float a : VisionCone::sweepAngles(cone->visionAngle, cone->precision))
            rimDirections.push_back(rotation * VisionCone::rimVertex(a, 1));
        for (const auto& c : platform::Physics::OverlapSphere(g, origin, cone->visionRange, cone->visionMask)) {
            const Vec3 at = c->object().transform().position();
            const Vec3 toAim = at + Vec3{0, VisionCone::kAimHeight, 0} - origin;
            if (SightTest::inSector(holder.transform().forward(), holder.transform().up(), toAim, cone->visionAngle))
                sightRays.emplace_back(toAim, platform::math::distance(origin, at));
        }
    }

    void box(Vec3 centre, Vec3 size, int layer) {
        platform::SceneObject& o = game->createObject("Box");
        o.setLayer(layer);
        o.transform().setPosition(centre);
        o.addComponent<platform::BoxCollider>().size = size;
    }
};

ConeScene& scene() {
    static ConeScene s;
    return s;
}

void BM_VisionConeFrame(benchmark::State& state) {
    ConeScene& s = scene();
    for (auto _ : state) {
        s.cone->update();
        benchmark::DoNotOptimize(s.cone->visibleTargets.data());
    }
    state.counters["rimRays"] = static_cast<double>(s.rimDirections.size());
    state.counters["seen"] = static_cast<double>(s.cone->visibleTargets.size());
}
BENCHMARK(BM_VisionConeFrame);

void BM_BareConeQueries(benchmark::State& state) {
    ConeScene& s = scene();
    platform::Game& g = *s.game;
    const float range = s.cone->visionRange;
    const platform::LayerMask obstacles = s.cone->obstacleMask;
    const platform::LayerMask candidates = s.cone->visionMask;
    for (auto _ : state) {
        for (const Vec3& d : s.rimDirections)
            benchmark::DoNotOptimize(platform::Physics::Raycast(g, s.origin, d, range, obstacles));
        auto found = platform::Physics::OverlapSphere(g, s.origin, range, candidates);
        benchmark::DoNotOptimize(found.data());
        for (const auto& [d, length] : s.sightRays)
            benchmark::DoNotOptimize(platform::Physics::Raycast(g, s.origin, d, length, obstacles));
    }
    state.counters["sightRays"] = static_cast<double>(s.sightRays.size());
}
BENCHMARK(BM_BareConeQueries);

}  // namespace

BENCHMARK_MAIN();
