// Per-frame CPU cost on the largest level during the hunt, headless, one thread.
//
// BM_FramePhases: a frame's wall time split by the game's phases (hooks added after the
// game's own mark where each phase ends): input; updates, routines and tweens ("logic", the
// perception components included); animation; navigation (the crowd update and its agents);
// physics (pose sync and triggers); late updates, render submission (none headless) and
// destroys. Counters are microseconds per frame.
//
// BM_PerceptionVsQueries: every perception component of the level at one
// frame of the hunt (the seekers' capture cones and pursuit looks every frame, the hiders'
// look-outs at their five searches a second), against the bare physics queries they issue on
// the same scene: each cone's rim fan, and for every sight test its sphere overlap and one ray
// per candidate in its angle, timed in turn in the same loop. Goal: perception at most 1.25
// times its queries (`vs_queries`).
//
//   build/default/bench/bench_frame

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "MatchBench.h"
#include "perception/HiderLookout.h"
#include "perception/PursuitCone.h"
#include "perception/SightTest.h"
#include "perception/VisionCone.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::Vec3;

constexpr int kFrames = 600;
constexpr double kHunt = 5;  // seconds of hunt before measuring

void BM_FramePhases(benchmark::State& state) {
    enum { Input, Logic, Animation, Navigation, Physics, Late, kPhases };
    static const char* const kNames[kPhases] = {"input_us",      "logic_us",   "animation_us",
                                                "navigation_us", "physics_us", "late_render_us"};
    double total[kPhases] = {};
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = bench::matchOn(bench::largestLevel(), 3);
        if (!game || !bench::stepIntoHunt(*game, kHunt)) {
            state.SkipWithError("no hunt to measure");
            return;
        }
        Clock::time_point mark[kPhases + 1];
        game->addHook(platform::Phase::Input, [&] { mark[Input + 1] = Clock::now(); });
        game->addHook(platform::Phase::Tweens, [&] { mark[Logic + 1] = Clock::now(); });
        game->addHook(platform::Phase::Animation, [&] { mark[Animation + 1] = Clock::now(); });
        game->addHook(platform::Phase::Navigation, [&] { mark[Navigation + 1] = Clock::now(); });
        game->addHook(platform::Phase::Physics, [&] { mark[Physics + 1] = Clock::now(); });
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            mark[0] = Clock::now();
            game->step(bench::kDt);
            mark[kPhases] = Clock::now();
            for (int p = 0; p < kPhases; ++p)
                total[p] += std::chrono::duration<double, std::micro>(mark[p + 1] - mark[p]).count();
            ++frames;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    double sum = 0;
    for (int p = 0; p < kPhases; ++p) {
        state.counters[kNames[p]] = total[p] / static_cast<double>(frames);
        sum += total[p];
    }
    state.counters["frame_us"] = sum / static_cast<double>(frames);
}
BENCHMARK(BM_FramePhases)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The level at one frame of the hunt, its perception components, and their queries worked out.
struct HuntScene {
    std::unique_ptr<platform::Game> game;
    std::vector<VisionCone*> cones;
    std::vector<PursuitCone*> looks;
    std::vector<HiderLookout*> lookOuts;

    struct Fan {
        Vec3 origin;
        std::vector<Vec3> rays;
        float range;
        platform::LayerMask mask;
    };
    struct Sight {
        Vec3 origin;
        float radius;
        platform::LayerMask candidates, obstacles;
        std::vector<std::pair<Vec3, float>> rays;  // direction, length
        double weight;                             // searches per frame
    };
    std::vector<Fan> fans;
    std::vector<Sight> sights;

    HuntScene() {
        game = bench::matchOn(bench::largestLevel(), 3);
        if (!game || !bench::stepIntoHunt(*game, kHunt)) {
            game.reset();
            return;
        }
        for (platform::SceneObject* root : game->roots()) {
            root->getComponentsInChildren(cones, false);
            root->getComponentsInChildren(looks, false);
            root->getComponentsInChildren(lookOuts, false);
        }
        std::erase_if(cones, [](VisionCone* c) { return !c->isActiveAndEnabled(); });
        std::erase_if(looks, [](PursuitCone* c) { return !c->isActiveAndEnabled(); });
        std::erase_if(lookOuts, [](HiderLookout* c) { return !c->isActiveAndEnabled(); });
        for (VisionCone* c : cones) {
            const platform::Transform& t = c->transform();
            Fan fan{t.position(), {}, c->visionRange, c->obstacleMask};
            for (float a : VisionCone::sweepAngles(c->visionAngle, c->precision))
                fan.rays.push_back(t.rotation() * VisionCone::rimVertex(a, 1));
            fans.push_back(std::move(fan));
            addSight(t, c->visionRange, c->visionAngle, c->visionMask, c->obstacleMask, VisionCone::kAimHeight, 1);
        }
        MatchManager* gm = MatchManager::instance(*game);
        for (PursuitCone* r : looks)
            addSight(r->transform(), gm->tuning().pursuitConeRange, r->visionAngle, r->visionMask, r->obstacleMask,
                     PursuitCone::kAimHeight, 1);
        for (HiderLookout* f : lookOuts)
            addSight(f->transform(), f->viewRadius, f->viewAngle, f->fleeFromMask, f->obstacleMask, f->aimHeight,
                     1.0 / 12);
    }

    void addSight(const platform::Transform& t, float radius, float angle, platform::LayerMask candidates,
                  platform::LayerMask obstacles, float aimHeight, double weight) {
        Sight s{t.position(), radius, candidates, obstacles, {}, weight};
        for (const auto& c : platform::Physics::OverlapSphere(*game, s.origin, radius, candidates)) {
            const Vec3 at = c->object().transform().position();
            const Vec3 toAim = at + Vec3{0, aimHeight, 0} - s.origin;
            if (SightTest::inSector(t.forward(), t.up(), toAim, angle))
                s.rays.emplace_back(toAim, platform::math::distance(s.origin, at));
        }
        sights.push_back(std::move(s));
    }
};

HuntScene& hunt() {
    static HuntScene s;
    return s;
}

// Perception and its bare queries, frame by frame in turn, so both see the same machine
// load. The look-outs search five times a second: one frame in twelve does all of them.
void BM_PerceptionVsQueries(benchmark::State& state) {
    HuntScene& s = hunt();
    if (!s.game) {
        state.SkipWithError("no hunt to measure");
        return;
    }
    platform::Game& g = *s.game;
    std::vector<platform::RaycastHit> hits;
    std::uint64_t frame = 0;
    double perception = 0, queries = 0;
    for (auto _ : state) {
        const bool lookOuts = frame++ % 12 == 0;
        const auto t0 = Clock::now();
        for (VisionCone* c : s.cones)
            c->update();
        for (PursuitCone* r : s.looks)
            r->update();
        if (lookOuts)
            for (HiderLookout* f : s.lookOuts)
                f->searchAndFlee();
        const auto t1 = Clock::now();
        for (const HuntScene::Fan& f : s.fans) {
            hits.resize(f.rays.size());
            platform::Physics::RaycastFan(g, f.origin, f.rays, f.range, f.mask, hits);
            benchmark::DoNotOptimize(hits.data());
        }
        for (const HuntScene::Sight& q : s.sights) {
            if (q.weight < 1 && !lookOuts) continue;
            auto found = platform::Physics::OverlapSphere(g, q.origin, q.radius, q.candidates);
            benchmark::DoNotOptimize(found.data());
            for (const auto& [d, length] : q.rays)
                benchmark::DoNotOptimize(platform::Physics::Raycast(g, q.origin, d, length, q.obstacles));
        }
        const auto t2 = Clock::now();
        perception += std::chrono::duration<double, std::micro>(t1 - t0).count();
        queries += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["perception_us"] = perception / n;
    state.counters["queries_us"] = queries / n;
    state.counters["vs_queries"] = queries > 0 ? perception / queries : 0;
    state.counters["cones"] = static_cast<double>(s.cones.size());
    state.counters["looks"] = static_cast<double>(s.looks.size());
    state.counters["lookouts"] = static_cast<double>(s.lookOuts.size());
}
BENCHMARK(BM_PerceptionVsQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
